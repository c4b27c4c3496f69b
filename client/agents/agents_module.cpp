// client/agents: placeholder translation unit so the library exists before its first class.

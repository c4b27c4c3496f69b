// Ravo7Server: the service classes live in one folder per subsystem below this one.
namespace ravo { const char* ravo7serverName() { return "Ravo7Server"; } }

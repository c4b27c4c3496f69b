// Murvex7: archive alignment, compaction and database passwords of the file kind.
namespace ravo { const char* murvex7Name() { return "Murvex7"; } }

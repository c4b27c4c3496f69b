#include "MainFrame.h"

namespace ravo {
namespace {
MainFrame* g_frame = nullptr;
}
MainFrame* mainFrame() { return g_frame; }
void setMainFrame(MainFrame* frame) { g_frame = frame; }
} // namespace ravo

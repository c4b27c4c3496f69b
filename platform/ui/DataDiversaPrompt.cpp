/*
 * Keeps one process-wide pointer to the installed prompt and answers no date without one.
 */
#include "DataDiversaPrompt.h"

namespace ravo {

namespace {
DataDiversaPrompt* g_prompt = nullptr;
} // namespace

std::optional<QDate> ChiediDataDiversa() { return g_prompt ? g_prompt->Chiedi() : std::nullopt; }

void setDataDiversaPrompt(DataDiversaPrompt* prompt) { g_prompt = prompt; }

} // namespace ravo

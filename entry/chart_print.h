// The chart's P key: the picture of the graphics screen printed with a caption on row 25 (a PNG
// beside the printer spool), then, when the user wants it, a form feed that ejects the page.
#pragma once

#include <string>

#include "entry/entry_screen.h"
#include "platform/graphics_screen.h"

namespace qk::entry {

// How a chart print ended.
enum class ChartPrintEnd { kPrinted, kCancelled, kPrinterFault };

// Asks "Is printer ready", replaces row 25 by the caption of a view of `viewCapacity` slots,
// prints the picture and asks "Eject printer page". Row 25 holds the caption afterwards (or
// the question that was answered No). A failure of the picture or of the form feed is
// kPrinterFault; the caller says so.
ChartPrintEnd printChart(Program& p, const EntryScreen& s, GraphicsScreen& screen, int viewCapacity);

// The caption, 39 characters: the view capacity in days or weeks, then the moving averages
// drawn (the first and the last period; none, one, or both).
std::string chartCaption(const HistoryHeader& header, int viewCapacity);

}  // namespace qk::entry

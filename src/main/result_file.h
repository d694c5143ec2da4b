// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/text/pane_text.h"

#include <QString>

// Writes the pane's text byte for byte to the file, replacing it only once the
// whole text is on disk (kelmora::save_file, as kelmora-convert does). A pipe
// that no program reads is refused at once, and a pipe whose reader stalls
// gives up when the program is asked to end. On failure the file keeps its
// old content and the error is PaneFileError "Unable to create file "<path>""
// or "Stream write error"; the error box shows these texts alone. A file
// replaced but not confirmed on disk gives UnconfirmedSaveError, whose
// window_message() the box shows.
void saveResultFile(const kelmora::PaneText& pane, const QString& path);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three conversions of the source pane's vertex lines. Each runs its passes
// through the scratch files in the private scratch folder and fills one result
// pane. On an error it throws at once (IoError or PaneFileError): nothing is
// undone, the result pane keeps what it held at that moment, and the scratch
// files stay as they were written. A completed conversion returns normally;
// enabling the save button is the caller's last step.

#include "pane_text.h"
#include "scratch_folder.h"

namespace kelmora {

// Each list is laid out as its kind describes it (list_kind.h).
//
// The MapCad list. Leaves "Vsp.txt" (the rounded list) in the scratch folder
// and deletes "AutoCAD.akt".
void convert_to_mapcad(const PaneText& source, PaneText& mapcad_pane, ScratchFolder& folder);

// The numbered text list.
void convert_to_numbered_text(const PaneText& source, PaneText& text_pane, ScratchFolder& folder);

// The spreadsheet list.
void convert_to_spreadsheet(const PaneText& source, PaneText& sheet_pane, ScratchFolder& folder);

// Removes the header lines from a finished MapCad pane; what remains is the
// text the clipboard export copies, every line followed by CR LF.
void remove_mapcad_header(PaneText& mapcad_pane);

}  // namespace kelmora

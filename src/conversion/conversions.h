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

// The MapCad list: two lines of two spaces, then per vertex two spaces, Y, two
// spaces, X, each rounded to three decimals in the general format. Leaves
// "Vsp.txt" (the rounded list) in the scratch folder and deletes "AutoCAD.akt".
void convert_to_mapcad(const PaneText& source, PaneText& mapcad_pane, ScratchFolder& folder);

// The numbered text list: the count in 8 characters, then per vertex its number
// (8), Y (12.3), X (12.3) and Z (8.3), separated by two spaces.
void convert_to_numbered_text(const PaneText& source, PaneText& text_pane, ScratchFolder& folder);

// The spreadsheet list: the count in 8 characters, then per vertex its number
// (8), Y (12.3), X (12.3) and Z (8.3), separated by " ; ".
void convert_to_spreadsheet(const PaneText& source, PaneText& sheet_pane, ScratchFolder& folder);

// Removes the two header lines from a finished MapCad pane; what remains is the
// text the clipboard export copies, every line followed by CR LF.
void remove_mapcad_header(PaneText& mapcad_pane);

}  // namespace kelmora

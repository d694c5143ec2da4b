// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pass engine: the source pane's vertex lines become a list through the
// passes its kind describes (list_kind.h), the filter pass first. Each pass
// goes through the scratch files in the private scratch folder and fills the
// result pane. On an error it throws at once (IoError or PaneFileError):
// nothing is undone, the result pane keeps what it held at that moment, and
// the scratch files stay as they were written. A completed conversion returns
// normally; enabling the save button is the caller's last step.
//
// A list made from the rounded list (the MapCad list, the clipboard text)
// leaves "Vsp.txt" in the scratch folder and deletes "AutoCAD.akt"; a list
// laid out by its last pass deletes both of its files.

#include "conversion/files/scratch_folder.h"
#include "conversion/lists/list_kind.h"
#include "conversion/text/pane_text.h"

namespace kelmora {

void convert_in_passes(ListKind kind, const PaneText& source, PaneText& result, ScratchFolder& folder);

}  // namespace kelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of one job's lines, or the line that stops the conversion.

#include "conversion/streaming/list_rows.h"
#include "conversion/streaming/stream_job.h"

namespace kelmora::streaming {

// `after_other_command`: the job stands in the output of a command other
// than LIST, which the lines before it began.
void convert_job(ListKind kind, Job& job, bool after_other_command = false);

}  // namespace kelmora::streaming

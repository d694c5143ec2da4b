// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of one job's lines, or the line that stops the conversion.

#include "conversion/streaming/list_rows.h"
#include "conversion/streaming/stream_job.h"

namespace kelmora::streaming {

void convert_job(ListKind kind, Job& job);

}  // namespace kelmora::streaming

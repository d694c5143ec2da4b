#pragma once

#include <QIcon>

// The application icon in all its sizes, for both windows.
QIcon applicationIcon();

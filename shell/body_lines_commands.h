#pragma once
// Object > Body lines on the main window: the line picker (PICKML, "ALL"
// and the first part's line names) chooses the line code, and the command
// of body/body_lines_command.h draws or saves the line. The handler is
// CMainWnd::OnBodyLines.
#include "body/body_lines_command.h"

#pragma once
// The main window: it owns every work record of the run (the request and
// constants records, the data set, the display list and the station lists),
// reads the settings file from the program's directory, loads the start-up
// data set, carries the menu IDR_LOFT, the toolbar and the three-pane status
// bar with its clock, and dispatches the 103 commands of the command table.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/display_list.h"
#include "formats/break_sections.h"
#include "formats/settings.h"
#include "model/dataset.h"
#include "model/keep_list.h"
#include "model/records.h"
#include "platform/frame.h"
#include "shell/clock.h"
#include "shell/plot_command.h"

namespace vx {

class ViewInput;

// Status-bar panes.
namespace StatusPane {
enum : int { Readout = 0, Clock = 1, Elapsed = 2 };
}

inline constexpr int ClockTimerId = 1;
inline constexpr const char* MainWindowTitle = "VANTROSE Version 4.4.5";
inline constexpr const char* MainMenuName = "IDR_LOFT";
inline constexpr const char* MainToolbarName = "200";

class CMainWnd : public FrameWindow {
 public:
  // Makes the program's directory the working directory, builds the
  // records with their English defaults, reads vx.ini from there, loads the
  // start-up data set, creates the frame with its menu and toolbar and sets
  // the default view angles.
  CMainWnd();
  ~CMainWnd() override;

  // Shows the window maximised, sets the initial view area, the status panes,
  // timer 1 and the clock start.
  void InitInstance();

  // --- the records the commands work on ---
  Records& records() { return records_; }
  DataSet& data() { return data_; }
  SystemSettings& settings() { return settings_; }
  DisplayList& displayList() { return displayList_; }
  RequestStations& stations() { return stations_; }
  MissingSections& missingSections() { return missing_; }
  // The outputs kept under short names for the run (Action > Keep).
  KeepList& keepList() { return keepList_; }
  const std::string& iniPath() const { return iniPath_; }
  const std::string& programDir() const { return programDir_; }

  // The data set saved flag: the edits clear it, the save commands set it.
  bool DataSaved() const { return dataSaved_; }
  void SetDataSaved(bool saved) { dataSaved_ = saved; }

  // The line colour that objects are drawn in: palette index 1 to 10, moved
  // on by Display > Linecolor.
  int CurrentLineColor() const { return lineColorStep_ + 1; }
  void ResetLineColor() { lineColorStep_ = 0; }

  // The 30 node parameters, cosine-spaced between 0 and 1.
  const std::vector<double>& nodeParameters() const { return nodeParameters_; }

  // Replays the display list in an output mode (2 redraw, 4 print data,
  // 5 list, 6 save, 10 print screen).
  int Replay(int mode);
  // Mode 2: clears the view and draws every recorded object again.
  void Redraw() { Replay(ReplayMode::Redraw); }

  // Ends the request: the request records are reset.
  void ResetRequest();
  // What a command works on: the records, the data set, the display list,
  // the stations, the line colour, the output directory, the Save output
  // label, the keep list, the list window and the calls back into this
  // window. Every command module gets its context here.
  CommandContext Context();
  // Hands the precision in use to the prompts (start-up, Constants).
  void PrecisionChanged();

  // The status-bar clock, run by timer 1.
  const WallTime& clockStart() const { return clockStart_; }

  // The printer context of Print screen while its replay runs (objects draw
  // on it when OutputOptions[102] is set); nullptr otherwise.
  DeviceContext* printerDC() const { return printerDC_.get(); }
  ViewInput* viewInput() const { return input_.get(); }
  // The plot parameters and the page Action > Plot places.
  PlotState& plot() { return plot_; }

  // --- the commands this window implements ---
  void OnFileExit();
  // File commands that load and save the data set (file_commands.cpp).
  void OnFileOpen();
  void OnCurrentData();
  void OnChangePrimary();
  void OnDiscardCurrent();
  void OnSaveCurrent();
  void OnSaveBilateral();
  void OnCreateBuildFile();
  // Keep list and Save output (shell/keep_commands.cpp).
  void OnSaveOutput();
  void OnKeep();
  void OnKeepToSave();
  // Action > Import (shell/import_command.cpp).
  void OnImport();
  void OnResetTimer();
  void OnClear();
  void OnZoomIn();
  void OnZoomOut();
  void OnPan();
  void OnViewAreaReset();
  void OnLocate();
  void OnAngle();
  void OnDistance();
  void OnLinecolor();
  void OnList();
  void OnPrintData();
  void OnPrintScreen();
  // Action > Plot (shell/plot_command.cpp).
  void OnPlot();
  void OnHull();
  void OnDefaultsReset();
  void OnConstants();
  // Edit > New body, Edit > New wing (shell/new_data_commands.cpp).
  void OnNewBody();
  void OnNewWing();
  // Settings > Screen, Units, System > Directories (shell/settings_commands.cpp).
  void OnScreen();
  void OnUnits();
  void OnDirectories();
  void OnOrthogonal();
  void OnSlew();
  void OnViewpoint();
  void OnLastNonOrthogonal();
  void OnDefaultView();
  // Misc > Lines and points (shell/line_tools.cpp, shell/point_tools.cpp).
  void OnInterpolate();
  void OnXing();
  void OnReverse();
  void OnRotate();
  void OnTranslate();
  // Settings > Range reset (shell/range_reset.cpp).
  void OnRangeReset();

  // --- window handlers ---
  void OnTimer(int id) override;
  void OnClose() override;
  void OnSize(ISize client) override;
  void OnMouseMove(int keys, IPoint pt) override;
  void OnLButtonDown(int keys, IPoint pt) override;
  void OnLButtonUp(int keys, IPoint pt) override;
  void OnRButtonDown(int keys, IPoint pt) override;
  void OnRButtonUp(int keys, IPoint pt) override;
  void OnChar(int ch) override;

 private:
  void ReadStartupSettings();
  void RegisterCommands();
  void SetStatusPanes(ISize client);
  void WriteSettingsFile();

  Records records_;
  DataSet data_;
  SystemSettings settings_;
  MissingSections missing_;
  KeepList keepList_;
  DisplayList displayList_;
  RequestStations stations_;
  std::string programDir_;
  std::string iniPath_;

  bool dataSaved_ = true;
  int lineColorStep_ = 0;
  std::vector<double> nodeParameters_;
  // The section stations at which every wing break's airfoil is placed.
  std::vector<double> sectionStations_;

  WallTime clockStart_;
  int lastMinuteShown_ = -1;
  int timerId_ = 0;

  std::unique_ptr<DeviceContext> printerDC_;
  PlotState plot_;
  std::unique_ptr<ViewInput> input_;
};

}  // namespace vx

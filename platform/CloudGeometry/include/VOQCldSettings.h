#pragma once
// The host's settings of the cloud display, process-wide.
//
// The optimised display mode: 1 (the host's default) when the cloud display draws bodies
// through its optimised path, which shows the points' own colours when a body's display modes
// ask for them (VOQCldDisplayModes::Colors); 0 otherwise.
class VOQCldSettings {
 public:
  // The settings (not counted; they live as long as the process); null when the fault point
  // "VOQCldSettings::GetCldSettings" is armed, as when the host could not read them.
  static VOQCldSettings* GetCldSettings();

  int GetDisplayOptimizedMode() const { return optimized_; }
  void SetDisplayOptimizedMode(int mode) { optimized_ = mode; }

 private:
  VOQCldSettings() = default;
  int optimized_ = 1;
};

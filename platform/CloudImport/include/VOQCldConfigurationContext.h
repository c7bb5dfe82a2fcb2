#pragma once
// A configuration context of the cloud layer: the setting under which the platform's cloud
// machinery runs for a while (VOQCldConfigurations::SetContext). The import engine reads it:
// in a terrain context, a raster is imported as a triangle mesh over its grid rather than as
// a point cloud.
class VOQCldConfigurationContext {
 public:
  constexpr VOQCldConfigurationContext(const char* name, bool terrain) : name_(name), terrain_(terrain) {}
  const char* GetName() const { return name_; }
  // True for a terrain (digital terrain model) context.
  bool IsTerrain() const { return terrain_; }

 private:
  const char* name_;
  bool terrain_;
};

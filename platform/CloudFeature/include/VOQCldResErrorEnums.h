#pragma once
// Error codes of the cloud-feature layer, turned into texts by
// VOQCldFtrMsgManager::BuildCommonMessage.
class VOQCldResErrorEnums {
 public:
  enum ErrorCode : int {
    UndefinedError = 0,      // the feature could not be built, for no reason given
    InvalidFeature = 1,      // the feature, its factory or its data cannot be used
    NoMesh = 2,              // none of the inputs holds a triangle mesh
    InvalidParameter = 3,    // a parameter of the feature is out of its range
    UnreadableInput = 4,     // an input cloud or mesh cannot be read
    EmptyInput = 5,          // an input holds no point
    NotEnoughPoints = 6,     // too few points to compute anything
    OutOfMemory = 7,
    Interrupted = 8,         // the user interrupted the computation
    InvalidDirection = 9,
    NoIntersection = 10,     // the inputs do not meet
    InvalidGeolocation = 11,
    UnreadableFile = 12,
    ComputationFailed = 13,  // the computation itself failed
  };
  // The last code that has a text of its own; larger codes get the text of UndefinedError.
  static constexpr int LastCode = ComputationFailed;
};

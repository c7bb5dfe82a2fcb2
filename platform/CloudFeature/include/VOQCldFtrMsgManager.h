#pragma once
// Texts of the diagnostics of a build, for the command whose name the build was constructed
// with. Every text is looked up in a message catalog first and has a fixed default:
// - common messages: catalog "VOQCldFtrCommonMsg", key "ErrorCode.<code>"; default, e.g. for
//   code 13, "The computation failed (error 13).";
// - numbered messages: the command's catalog (named after the command), key
//   "Message.<number>"; default "<command>: message <number>.";
// - a default text followed by parameters reads "<text> [<p1>, <p2>]"; a catalog text takes
//   them in its "/p1", "/p2" places.
#include "VOQCldResErrorEnums.h"
#include "VOQString.h"

class VOQCldFtrMsgManager {
 public:
  explicit VOQCldFtrMsgManager(const VOQString& commandName) : command_(commandName) {}
  const VOQString& GetCommandName() const { return command_; }

  VOQUnicodeString BuildCommonMessage(VOQCldResErrorEnums::ErrorCode code, const VOQUnicodeString* params = nullptr,
                                      int nbParams = 0) const;
  VOQUnicodeString BuildMessage(int number, const VOQUnicodeString* params = nullptr, int nbParams = 0) const;
  // A message made of the numbered message `number` (when not 0) and the common message of
  // `code` (when not 0), in this order, separated by a line end; the common message of
  // UndefinedError when both are 0.
  VOQUnicodeString BuildSpecMessage(int number, VOQCldResErrorEnums::ErrorCode code) const;

 private:
  VOQString command_;
};

#pragma once
// The lines of the host's small text inputs (working zones, water-drop points, catchment
// inputs): "C" locale, one item per line, words separated by spaces or tabs; '#' starts a
// comment that runs to the end of its line; blank lines are ignored; a carriage return
// before the line feed is dropped.
//
// Split() answers the lines that hold a word, with their line numbers (from 1) and words.
// Read() answers a file's bytes, or refuses "FILE: cannot be read".
// Number() reads a word that is wholly a finite number; Coordinate() also refuses one beyond
// 10^9 CRS units from the origin (no place on Earth, and beyond what model millimetres
// hold exactly). Their messages start with `where` ("FILE:LINE: ") and quote the word with
// its control bytes escaped: "<where>"<word>" is not a number", "<where>"<word>" lies
// beyond 1,000,000,000 CRS units from the origin, which is no place on Earth".
// Errors: VOQHostError.
#include <string>
#include <vector>

class VOQHostInputLines {
 public:
  struct Line {
    int number = 0;
    std::vector<std::string> words;
  };

  // The farthest a coordinate may lie from the origin, in CRS units.
  static constexpr double kFarthest = 1e9;

  static std::vector<Line> Split(const std::string& text);
  static std::string Read(const std::string& path);
  // True, with `value`, when `word` is wholly a finite number.
  static bool IsNumber(const std::string& word, double& value);
  static double Number(const std::string& word, const std::string& where);
  static double Coordinate(const std::string& word, const std::string& where);
  // "FILE:LINE: ".
  static std::string Where(const std::string& name, int line);
};

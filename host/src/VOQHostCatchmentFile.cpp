/*
 * Turns the split lines into a list of inputs in a single pass. A point is complete on its own
 * line, while a polyline stays open, with inLine set, and takes vertices into the last input until
 * a keyword or the end of the text closes it. Its checks wait for that moment, since the number of
 * vertices is not known earlier. Read only loads the text and hands it to Parse with the path as
 * the name.
 */
#include "VOQHostCatchmentFile.h"

#include <algorithm>
#include <cctype>

#include "VOQHostError.h"
#include "VOQHostInputLines.h"
#include "VOQHostText.h"

namespace {

void CheckPolyline(const VOQHostCatchmentFile::Input& input, const std::string& name) {
  const std::string here = VOQHostInputLines::Where(name, input.line);
  if (input.points.size() < 2)
    throw VOQHostError(here + "a polyline takes at least two vertices, this one has " +
                       std::to_string(input.points.size()));
  // The comparison is exact, and repeated vertices are kept: (1,1), (1,1), (2,1) passes, (1,1),
  // (1,1) does not.
  if (std::all_of(input.points.begin(), input.points.end(), [&](const auto& p) { return p == input.points.front(); }))
    throw VOQHostError(here + "the vertices of this polyline are all one point");
}

}  // namespace

std::vector<VOQHostCatchmentFile::Input> VOQHostCatchmentFile::Parse(const std::string& text, const std::string& name) {
  std::vector<Input> inputs;
  bool inLine = false;
  // Runs before each keyword is handled and once after the loop; it does nothing when no polyline
  // is open.
  const auto close = [&] {
    if (inLine) CheckPolyline(inputs.back(), name);
    inLine = false;
  };
  for (const VOQHostInputLines::Line& line : VOQHostInputLines::Split(text)) {
    const std::vector<std::string>& words = line.words;
    const std::string here = VOQHostInputLines::Where(name, line.number);
    // Relies on Split leaving out blank lines, so that each line has a first word.
    if (words[0] == "point") {
      close();
      if (words.size() != 3) throw VOQHostError(here + "a \"point\" line takes two numbers, x and y");
      Input input;
      input.line = line.number;
      input.points.push_back({VOQHostInputLines::Coordinate(words[1], here), VOQHostInputLines::Coordinate(words[2], here)});
      inputs.push_back(std::move(input));
      continue;
    }
    if (words[0] == "line") {
      close();
      if (words.size() != 1)
        throw VOQHostError(here + "the \"line\" keyword stands alone on its line; its vertices follow, one per line");
      Input input;
      input.kind = Input::Kind::Line;
      input.line = line.number;
      inputs.push_back(std::move(input));
      inLine = true;
      continue;
    }
    // A word that starts with a letter is meant as a keyword; anything else as a vertex's x.
    if (std::isalpha(static_cast<unsigned char>(words[0][0])))
      throw VOQHostError(here + "unknown keyword " + VOQHostText::Quoted(words[0]) +
                         " (a line starts with \"point\", \"line\" or a vertex's x)");
    if (words.size() != 2) throw VOQHostError(here + "a vertex line takes two numbers, x and y");
    // This also refuses a vertex after a "point" line, which has closed the polyline before it;
    // further vertices need a "line" keyword of their own.
    if (!inLine) throw VOQHostError(here + "a vertex before the first \"line\" keyword");
    inputs.back().points.push_back({VOQHostInputLines::Coordinate(words[0], here), VOQHostInputLines::Coordinate(words[1], here)});
  }
  // No keyword follows the last polyline; without this call one with a single vertex would go
  // unchecked at the end of the file.
  close();
  if (inputs.empty()) throw VOQHostError(name + ": no input (a line \"point X Y\", or \"line\" and its vertices)");
  return inputs;
}

std::vector<VOQHostCatchmentFile::Input> VOQHostCatchmentFile::Read(const std::string& path) {
  return Parse(VOQHostInputLines::Read(path), path);
}

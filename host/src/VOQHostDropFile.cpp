/*
 * Turns the text of a drop file into plan points, each with its line number for later messages.
 * The first bad line throws, so a caller gets the whole list or none of it.
 */
#include "VOQHostDropFile.h"

#include "VOQHostError.h"
#include "VOQHostInputLines.h"

std::vector<VOQHostDropFile::Drop> VOQHostDropFile::Parse(const std::string& text, const std::string& name) {
  std::vector<Drop> drops;
  for (const VOQHostInputLines::Line& line : VOQHostInputLines::Split(text)) {
    const std::string here = VOQHostInputLines::Where(name, line.number);
    if (line.words.size() < 2 || line.words.size() > 3)
      throw VOQHostError(here + "a drop line takes two numbers, x and y (a third, a height, is ignored), not " +
                         std::to_string(line.words.size()) + (line.words.size() == 1 ? " word" : " words"));
    Drop drop;
    drop.line = line.number;
    drop.point = {VOQHostInputLines::Coordinate(line.words[0], here), VOQHostInputLines::Coordinate(line.words[1], here)};
    // The height is parsed only for its check: "412.5" is dropped, while a word that is no number
    // refuses the line.
    if (line.words.size() == 3) VOQHostInputLines::Number(line.words[2], here);
    drops.push_back(drop);
  }
  return drops;
}

std::vector<VOQHostDropFile::Drop> VOQHostDropFile::Read(const std::string& path) {
  return Parse(VOQHostInputLines::Read(path), path);
}

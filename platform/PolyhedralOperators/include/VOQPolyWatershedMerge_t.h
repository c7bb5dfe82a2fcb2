#pragma once
// What became of one unmerged basin in a merged segmentation (VOQPolyBasinMergerOperator).
struct VOQPolyWatershedMerge_t {
  // The merged basin that holds it.
  int mergedBasin = 0;
  // The unmerged basin it spilled into (the one that holds `to`); 0 when it did not spill: it
  // is then the root of its merged basin, whose sink is its own.
  int into = 0;
  // The spill level, millimetres (the pass level); 0 when it did not spill.
  double level = 0.0;
  // The pass edge it spilled over: `from` on its own side, `to` on the side it spilled into.
  int from = 0;
  int to = 0;

  friend bool operator==(const VOQPolyWatershedMerge_t&, const VOQPolyWatershedMerge_t&) = default;
};

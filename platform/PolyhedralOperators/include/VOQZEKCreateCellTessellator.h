#pragma once
// Makes a cell tessellator (VOQZEKCellTessellator) with the sag `sag` (model units) and the
// angle `angle` (radians, for instance VOQPIBY4); null when either is not a finite value above
// 0, when memory is exhausted (VOQZEKVirtual::operator new) or when the fault point
// "VOQZEKCreateCellTessellator" is armed. The caller deletes it with Release().
class VOQZEKCellTessellator;

VOQZEKCellTessellator* VOQZEKCreateCellTessellator(double sag, double angle);

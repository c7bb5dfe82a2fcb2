#pragma once
// The face of a shell of a polyhedral body: the cell of dimension 2 that the body makes with
// each shell (VOQBody::GetAllCells with dimension 2 lists them). Its geometry is the shell's
// triangles, as the body holds them; a cell tessellator (VOQZEKCreateCellTessellator) reads
// it. A face belongs to its body, as every cell does.
#include "VOQCell.h"
#include "VOQShell.h"

class VOQFace : public VOQCell {
  VOQDeclareClass
 public:
  // The shell the face spans (not counted).
  VOQShell* GetShell() const { return static_cast<VOQShell*>(GetDomain()); }
  // The body that holds the face; null once the body is gone.
  VOQBody* GetBody() const;

 private:
  friend class VOQBody;
  explicit VOQFace(VOQShell* shell) : VOQCell(2, shell, 0) {}
};

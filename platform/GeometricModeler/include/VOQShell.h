#pragma once
// A triangulated surface of a polyhedral body: a set of the body's triangles. A shell is
// closed when every edge of its triangles is shared by exactly two of them, running in
// opposite directions (a watertight, consistently oriented surface); the flag is computed
// when the shell is made.
#include <vector>

#include "VOQDomain.h"

class VOQShell : public VOQDomain {
  VOQDeclareClass
 public:
  int GetDimension() const override { return 2; }
  bool IsClosed() const { return closed_; }
  int GetNbTriangles() const { return static_cast<int>(triangles_.size()); }
  // The body's triangle numbers, in the order the shell was given them.
  const std::vector<int>& GetTriangles() const { return triangles_; }

 private:
  friend class VOQBody;
  VOQShell(VOQBody* body, std::vector<int> triangles, bool closed)
      : VOQDomain(body), triangles_(std::move(triangles)), closed_(closed) {}
  std::vector<int> triangles_;
  bool closed_;
};

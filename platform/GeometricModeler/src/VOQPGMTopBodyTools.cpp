/*
 * Counts a polyhedral body's elements of the highest dimension present: triangles, else wire
 * edges, else vertices; the first nonzero count also sets the dimension.
 */
#include "VOQPGMTopBodyTools.h"

#include "VOQBody.h"

int VOQPGMTopBodyTools::GetNbPolySubElementsFromBody(const VOQBody* body, int& dimension) {
  dimension = -1;
  if (!body || !body->IsPolyhedral()) return 0;
  if (body->GetNbTriangles() > 0) {
    dimension = 2;
    return body->GetNbTriangles();
  }
  int edges = 0;
  for (int i = 1; i <= body->GetNbDomains(); ++i)
    if (auto* w = dynamic_cast<const VOQWire*>(body->GetDomain(i))) edges += w->GetNbEdges();
  if (edges > 0) {
    dimension = 1;
    return edges;
  }
  if (body->GetNbVertices() > 0) {
    dimension = 0;
    return body->GetNbVertices();
  }
  // An empty polyhedral body gives 0 with dimension still -1.
  return 0;
}

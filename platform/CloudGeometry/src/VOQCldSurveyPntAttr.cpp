/*
 * Carries integer values per point through a renumbering and from one polygon to another. The
 * transfer collects the positions of the source points whose value is 1, then matches them by
 * position to active vertices of the target, whose attribute is created if it has none.
 * Registration runs at load and again on demand, before the definition or the identifier is used.
 */
#include "VOQCldSurveyPntAttr.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <tuple>

#include "VOQCldPolygon.h"

VOQZEKAttrId VOQCldSurveyPntAttr::_UAID;

namespace {
VOQZEKAttributeDef* g_surveyDef = nullptr;
short g_surveyRegistered = 0;

const short g_surveyAtLoad = VOQCldSurveyPntAttr::VOQZEKAttrIdSecureInit();
}  // namespace

short VOQCldSurveyPntAttr::VOQZEKAttrIdSecureInit() {
  return Register("VOQCldSurveyPntAttr", "VOQCldSurveyPntAttrId", g_surveyDef, g_surveyRegistered);
}

VOQZEKAttributeDef* VOQCldSurveyPntAttr::GetAttributeDef() const {
  VOQZEKAttrIdSecureInit();
  return g_surveyDef;
}

void VOQCldSurveyPntAttr::Renumber(const std::vector<int>& oldToNew) {
  std::vector<int> moved;
  // oldToNew is indexed by the old number, so its entry 0 is not read, and a new number below 1
  // drops the value. Values {5, 7} with oldToNew {0, 2, 0} give {0, 5}.
  for (std::size_t i = 1; i <= values_.size() && i < oldToNew.size(); ++i) {
    const int to = oldToNew[i];
    if (to < 1) continue;
    if (moved.size() < static_cast<std::size_t>(to)) moved.resize(static_cast<std::size_t>(to), 0);
    moved[static_cast<std::size_t>(to - 1)] = values_[i - 1];
  }
  values_ = std::move(moved);
}

HRESULT VOQCldSurveyPntAttr::TransferSurveyPointsAttributes(VOQCldPolygon* target, VOQCldPolygon* source) {
  if (!target || !source) return E_INVALIDARG;
  VOQZEKAttrIdSecureInit();
  auto* marks = dynamic_cast<VOQCldSurveyPntAttr*>(source->GetAttribute(&_UAID));
  if (!marks) return S_OK;
  std::vector<VOQMathPoint> marked;
  for (int i = 1; i <= marks->GetNbValues() && i <= source->GetNbPoints(0); ++i) {
    VOQMathPoint p;
    if (marks->values_[static_cast<std::size_t>(i - 1)] == 1 && SUCCEEDED(source->GetPoint(i, p)) && p.IsFinite())
      marked.push_back(p);
  }
  if (marked.empty()) return S_OK;
  auto* to = dynamic_cast<VOQCldSurveyPntAttr*>(target->GetAttribute(&_UAID));
  if (!to) {
    to = dynamic_cast<VOQCldSurveyPntAttr*>(CreateAttribute(&_UAID));
    if (!to) return E_FAIL;
    // Until PutAttribute accepts it, the new attribute still belongs to this function, which must
    // release it on refusal.
    if (!target->PutAttribute(to)) {
      to->Release();
      return E_FAIL;
    }
  }
  // The target's vertices sorted by x; each marked point looks at the x window of its
  // tolerance and takes the nearest vertex within it.
  std::vector<std::pair<double, int>> byX;
  for (int v = 1; v <= target->GetNbPoints(0); ++v) {
    VOQMathPoint p;
    if (target->IsPointActive(v) && SUCCEEDED(target->GetPoint(v, p)) && p.IsFinite()) byX.push_back({p.GetX(), v});
  }
  std::sort(byX.begin(), byX.end());
  for (const VOQMathPoint& m : marked) {
    const double magnitude = std::max({std::fabs(m.GetX()), std::fabs(m.GetY()), std::fabs(m.GetZ()), 1.0});
    // The tolerance follows the largest coordinate, taken as at least 1: about 0.00048 for a
    // coordinate of 1000. That leaves room for positions that went through single precision.
    const double tol = 4.0 * FLT_EPSILON * magnitude;
    // Vertex numbers start at 1, so the pair with 0 sorts before a vertex at exactly this x and
    // the lower edge of the window is included.
    auto it = std::lower_bound(byX.begin(), byX.end(), std::make_pair(m.GetX() - tol, 0));
    int best = 0;
    double bestDistance = tol;
    for (; it != byX.end() && it->first <= m.GetX() + tol; ++it) {
      VOQMathPoint p;
      target->GetPoint(it->second, p);
      const double d = std::max({std::fabs(p.GetX() - m.GetX()), std::fabs(p.GetY() - m.GetY()),
                                 std::fabs(p.GetZ() - m.GetZ())});
      // A vertex exactly at the tolerance still matches, and of two equally near ones the later in
      // the sorted order wins.
      if (d <= bestDistance) {
        bestDistance = d;
        best = it->second;
      }
    }
    if (best) to->SetAttribute(best, 1);
  }
  return S_OK;
}

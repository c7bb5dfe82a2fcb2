#pragma once
// The build of a distance analysis ("TrnDistAnalysis"): checks the roles of the features,
// drives VOQCldTopDistAnalysisOper with the analysis's data (VOQICldDistAnalysis) and its
// working zones (VOQITrnDistAnalysis), and stores the result record and the tessellation
// back in the feature. The operator's result body is the build's.
//
// BuildCldBody(factory, topData, message), steps in order; the first failure ends the build
// with no body and one message, numbered messages of the command "VOQCldDistAnalysisCmd":
//   - the feature lacks VOQICldDistAnalysis or VOQITrnDistAnalysis: no body, no message;
//   - working zones (read and not empty): a point filter (VOQTrnDistPointFilter) on them;
//   - sources unreadable: 2; targets unreadable: 1;
//   - a target that is also a source or else a zone, then a source that is also a zone: 8,
//     with the interactive names of these features joined by ", " in that order;
//   - a working zone whose geometry has no closed domain: the feature catalog's message
//     "ZoneWithoutClosedDomain" naming the zones (catalog "VOQTrnDistAnalysisFtr"). The
//     filter keeps only points inside a closed domain, so such a zone would keep nothing of
//     its own: refusing it tells the user, where leaving it out would drop a zone the user
//     gave without a word, and keeping it would empty the analysis silently;
//   - the normal switch unreadable: common message 1;
//   - along a direction: its feature unreadable: common 1; a direction that is not valid: 3;
//     components unreadable with a valid direction: common 1; no direction feature, or one
//     that is no VOQIGSMDirection: the operator gets (0, 0, 0) and the computation fails;
//   - the operator gets, in this order, the filter (or none), accuracy, sampling, threshold,
//     only-orthogonal, absolute (defaults 0.1, -1, -1, 1, 0 where the read left them), the
//     step (-1), type 2 when the result-type switch is on, the normal switch and the
//     direction; a failed read of the parameters, the step or the switch is common 1 once
//     the values held were given;
//   - sources or targets that give no geometry, or that the operator refuses: 5 and 4;
//   - the computation fails: 6 without working zones, 7 with them;
//   - the result record is stored (SetResult) and the tessellated targets are handed to the
//     feature as cloud features (SetTessel, an empty list when there are none).
// The closed bodies made for the filter leave their factory on every path.
//
// EndOfBuild: the colour map of the analysis leaves level edit and imposed levels (0, 0);
// the display of the analysis (0) and of its colour map (1, 1) is refreshed. S_OK.
#include "VOQCldFtrBaseBuild.h"
#include "VOQRegistrationKit.h"

class VOQTrnDistAnalysisFtrBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQTrnDistAnalysisFtrBuild)
 public:
  VOQTrnDistAnalysisFtrBuild();
  ~VOQTrnDistAnalysisFtrBuild() override;

  VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;
  HRESULT EndOfBuild() override;
};

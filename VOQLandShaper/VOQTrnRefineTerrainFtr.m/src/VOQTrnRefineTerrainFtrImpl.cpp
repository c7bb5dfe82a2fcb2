/*
 * Stores the refinement's inputs and options as attributes of one feature. The constructor fetches
 * the attribute access and then the keys, and the accessors for the feature's own attributes share
 * them. Clouds go through an element list built from the same access and the "Cloud" key on each
 * call. Colour and symbol are kept on each cloud's sub-feature and are reached by name through
 * that sub-feature's own access. The threshold value lives in a parameter object, which has to be
 * set before the value can be written or read.
 */
#include "VOQTrnRefineTerrainFtrImpl.h"

#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldDftGenServices.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQFeatureAttributes.h"
#include "VOQIParmAsStored.h"
#include "VOQTrnFeatureServices.h"
#include "VOQZvr.h"

VOQModuleClass(VOQTrnRefineTerrainFtrImpl, VOQITrnRefineTerrain, "TrnRefineTerrain", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQITrnRefineTerrain, VOQTrnRefineTerrainFtrImpl)
VOQRegisterTIE(VOQICldAppContext, VOQTrnRefineTerrainFtrImpl)

namespace {
const VOQUnicodeString kNoParmName;

}  // namespace

VOQTrnRefineTerrainFtrImpl::VOQTrnRefineTerrainFtrImpl() {
  access_ = VOQFeatureAttributes::AccessOf(this);
  // Every key is looked up through the access, so without one the keys stay null.
  if (!access_) return;
  meshKey_ = VOQFeatureAttributes::Key(access_, "Mesh");
  cloudKey_ = VOQFeatureAttributes::Key(access_, "Cloud");
  surveyKey_ = VOQFeatureAttributes::Key(access_, "Survey");
  thresholdParmKey_ = VOQFeatureAttributes::Key(access_, "ThresholdParm");
  thresholdActivityKey_ = VOQFeatureAttributes::Key(access_, "ThresholdActivity");
  directionKey_ = VOQFeatureAttributes::Key(access_, "Direction");
  normalKey_ = VOQFeatureAttributes::Key(access_, "Normal");
  appContextKey_ = VOQFeatureAttributes::Key(access_, "AppContext");
}

VOQTrnRefineTerrainFtrImpl::~VOQTrnRefineTerrainFtrImpl() = default;

HRESULT VOQTrnRefineTerrainFtrImpl::SetMesh(const VOQISpecObject_var& mesh) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, meshKey_, mesh);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetMesh(VOQISpecObject_var& mesh) {
  return VOQCivilFtrAttrManager::GetSpecObject(access_, meshKey_, mesh);
}

HRESULT VOQTrnRefineTerrainFtrImpl::AddCloud(const VOQISpecObject_var& cloud) {
  if (!cloud) return E_FAIL;
  // No sub-feature to hold the cloud: nothing was added, and the caller must know it.
  VOQISpecObject_var element = VOQFeatureElementList::MakeEntry(VOQISpecObject_var(GetImpl()), "TrnElementBase", cloud);
  if (!element) return E_FAIL;
  VOQISpecAttrAccess_var elementAccess(element);

  int red = 0, green = 0, blue = 0;
  VOQCldDftGenServices::GetColor(cloud, red, green, blue, 4);
  // Only the low byte of each component is kept, so 255 stays 255 while 300 would become 44.
  const struct {
    const char* name;
    int value;
  } colour[] = {{"Red", red & 0xFF}, {"Green", green & 0xFF}, {"Blue", blue & 0xFF}, {"Alpha", 255}};
  // A failed write ends the colouring but not the addition: the cloud is still appended, and the
  // caller sees only the status of the append.
  for (const auto& c : colour)
    if (FAILED(VOQCldFeatAttrManager::SetInteger(elementAccess.get(), VOQString(c.name), kNoParmName, c.value))) break;

  // Preset to 1, the value that is stored if the call below does not change it.
  VOQSymbolType symbol = static_cast<VOQSymbolType>(1);
  VOQTrnFeatureServices::GetSymbol(cloud, symbol);
  VOQCldFeatAttrManager::SetInteger(elementAccess.get(), VOQString("Symbol"), kNoParmName,
                                    static_cast<int>(symbol) & 0xFF);
  // Appended last, so the entry joins the list after its colour and symbol have been written.
  return Clouds().Append(element);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetCloudIndex(const VOQISpecObject_var& cloud, int& index) {
  return Clouds().IndexOf(cloud, index);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetCloudElement(VOQISpecObject_var& cloud, int index) {
  return Clouds().Element(index, cloud);
}

// Colour and symbol sit on each sub-feature instead of in parallel lists, so taking out one entry
// cannot shift them onto another cloud.
HRESULT VOQTrnRefineTerrainFtrImpl::RemoveCloud(int index) { return Clouds().Remove(index); }

HRESULT VOQTrnRefineTerrainFtrImpl::GetNbClouds(int& count) { return Clouds().Count(count); }

HRESULT VOQTrnRefineTerrainFtrImpl::GetClouds(VOQListValVOQISpecObject_var& clouds) {
  VOQListValVOQISpecObject_var entries;
  const HRESULT hr = Clouds().Read(entries);
  if (FAILED(hr)) return hr;
  // Skipped entries leave no gap, so a position in the output is not always an index in "Cloud".
  // If the second of three entries has no cloud, the third cloud comes second here, yet
  // GetCloudColor still needs index 3. Use GetNbClouds and GetCloudElement when the index matters.
  for (int k = 1; k <= entries.Size(); ++k) {
    VOQISpecAttrAccess_var access(entries[k]);
    VOQISpecObject_var element;
    if (access && SUCCEEDED(VOQCivilFtrAttrManager::GetSpecObject(access.get(), VOQString("Element"), element)) &&
        element)
      clouds.Append(element);
  }
  return hr;
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetCloudSymbol(unsigned char& symbol, int index) {
  VOQISpecAttrAccess_var access;
  HRESULT hr = Clouds().EntryAccess(index, access);
  if (FAILED(hr)) return hr;
  // Read into a local so that a failure leaves the caller's symbol as it was; the build relies on
  // this for its preset symbol.
  int value = 0;
  hr = VOQCldFeatAttrManager::GetInteger(access.get(), VOQString("Symbol"), value);
  if (SUCCEEDED(hr)) symbol = static_cast<unsigned char>(value);
  return hr;
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetCloudSymbol(unsigned char symbol, int index) {
  VOQISpecAttrAccess_var access;
  const HRESULT hr = Clouds().EntryAccess(index, access);
  if (FAILED(hr)) return hr;
  return VOQCldFeatAttrManager::SetInteger(access.get(), VOQString("Symbol"), kNoParmName, symbol);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetCloudColor(unsigned char& red, unsigned char& green, unsigned char& blue,
                                                  unsigned char& alpha, int index) {
  VOQISpecAttrAccess_var access;
  HRESULT hr = Clouds().EntryAccess(index, access);
  if (FAILED(hr)) return hr;
  const char* names[4] = {"Red", "Green", "Blue", "Alpha"};
  unsigned char* outputs[4] = {&red, &green, &blue, &alpha};
  int values[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    hr = VOQCldFeatAttrManager::GetInteger(access.get(), VOQString(names[k]), values[k]);
    if (FAILED(hr)) break;
  }
  // Runs after a failed read too, replacing whatever the caller had preset. If "Blue" fails, red
  // and green are as read while blue and alpha become 0, so a preset alpha of 255 is lost. Presets
  // survive only when the entry itself cannot be reached.
  for (int k = 0; k < 4; ++k) *outputs[k] = static_cast<unsigned char>(values[k]);
  return hr;
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetCloudColor(unsigned char red, unsigned char green, unsigned char blue,
                                                  unsigned char alpha, int index) {
  VOQISpecAttrAccess_var access;
  HRESULT hr = Clouds().EntryAccess(index, access);
  if (FAILED(hr)) return hr;
  const struct {
    const char* name;
    unsigned char value;
  } colour[] = {{"Red", red}, {"Green", green}, {"Blue", blue}, {"Alpha", alpha}};
  // Components written before a failure are not rolled back, so a failed call can leave a mix of
  // old and new colour.
  for (const auto& c : colour) {
    hr = VOQCldFeatAttrManager::SetInteger(access.get(), VOQString(c.name), kNoParmName, c.value);
    if (FAILED(hr)) break;
  }
  return hr;
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetSurvey(const unsigned char& survey) {
  return VOQCldFeatAttrManager::SetBoolean(access_, surveyKey_, kNoParmName, survey != 0);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetSurvey(unsigned char& survey) {
  return VOQCldFeatAttrManager::GetBoolean(access_, surveyKey_, survey);
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetThresholdParm(const VOQIZvrParm_var& parm) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, thresholdParmKey_, VOQISpecObject_var(parm));
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetThreshold(double threshold) {
  // Changes the value inside the existing parameter and never creates one, so SetThresholdParm has
  // to come first.
  VOQIZvrParm_var parm;
  if (FAILED(GetThresholdParm(parm))) return E_FAIL;
  VOQIParmAsStored_var stored(parm);
  if (!stored) return E_FAIL;
  return stored->ValuateInModelUnits(threshold);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetThresholdParm(VOQIZvrParm_var& parm) {
  VOQISpecObject_var value;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, thresholdParmKey_, value);
  parm = value;
  // The read can succeed and still give nothing usable, so the converted handle is tested and not
  // just the status.
  return parm ? hr : E_FAIL;
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetThreshold(double& threshold) {
  // Answers the stored value whether or not the threshold is active; callers check
  // GetThresholdActivity themselves, as the build does.
  VOQIZvrParm_var parm;
  if (FAILED(GetThresholdParm(parm))) return E_FAIL;
  VOQIParmAsStored_var stored(parm);
  if (!stored) return E_FAIL;
  threshold = stored->ValueStored();
  return S_OK;
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetThresholdActivity(const unsigned char& activity) {
  VOQIZvrParm_var parm;
  // A missing parameter is no error here: the activity is still written below.
  if (SUCCEEDED(GetThresholdParm(parm)) && parm) {
    const bool on = activity == 1;
    parm->SetHidden(on ? VOQZvr::False : VOQZvr::True);
    parm->SetEnabled(on ? VOQZvr::True : VOQZvr::False);
    parm->SetUserAccess(on ? VOQZvr::ReadWrite : VOQZvr::ReadOnly);
  }
  return VOQCldFeatAttrManager::SetBoolean(access_, thresholdActivityKey_, kNoParmName, activity != 0);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetThresholdActivity(unsigned char& activity) {
  return VOQCldFeatAttrManager::GetBoolean(access_, thresholdActivityKey_, activity);
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetDirection(const VOQIGSMDirection_var& direction) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, directionKey_, VOQISpecObject_var(direction));
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetDirection(VOQIGSMDirection_var& direction) {
  VOQISpecObject_var value;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, directionKey_, value);
  direction = value;
  // As with the threshold parameter, a successful read without a direction counts as a failure, so
  // success guarantees a non-null handle.
  return direction ? hr : E_FAIL;
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetNormal(const unsigned char& normal) {
  // Only the flag changes. A stored direction stays in place and is found again when the normal
  // projection is switched off.
  return VOQCldFeatAttrManager::SetBoolean(access_, normalKey_, kNoParmName, normal != 0);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetNormal(unsigned char& normal) {
  return VOQCldFeatAttrManager::GetBoolean(access_, normalKey_, normal);
}

HRESULT VOQTrnRefineTerrainFtrImpl::SetAppContext(int context) {
  return VOQCldFeatAttrManager::SetInteger(access_, appContextKey_, kNoParmName, context);
}

HRESULT VOQTrnRefineTerrainFtrImpl::GetAppContext(int& context) {
  // A failed read may therefore look like a stored 0; the status tells the two apart.
  context = 0;
  return VOQCldFeatAttrManager::GetInteger(access_, appContextKey_, context);
}

#include "VOQTrnImageMappingTextureLoader.h"

#include "VOQSysSettingRepository.h"
#include "VOQSystemServices.h"
#include "VOQTrnImageMappingVisu.h"

VOQModuleClass(VOQTrnImageMappingTextureLoader, VOQPLMDeferredExecutionFunctor, "VOQNull",
               TypeOfClass_Implementation)

VOQTrnImageMappingTextureLoader::VOQTrnImageMappingTextureLoader(const VOQITrnImageMapping_var& mapping,
                                                                 VOQTrnImageMappingVisu* visu)
    : mapping_(mapping), visu_(visu) {}

VOQTrnImageMappingTextureLoader::~VOQTrnImageMappingTextureLoader() = default;

void VOQTrnImageMappingTextureLoader::Run() {
  VOQSysSettingRepository* settings = VOQSysSettingRepository::GetRepository("VOQTerrainPreferenceSettings", 0);
  if (!settings) return;
  int apply = 0;
  settings->ReadSetting("Dunm_ApplyTextOnOpen_ChkBox", &apply, 1);
  if (apply == 0 && !VOQGetEnv("VOQTrnImageMappingVisu_FORCE_ATLOADING")) return;
  if (!mapping_ || !visu_) return;
  mapping_->MigrateLegacyData();
  // Outside the transaction now: BuildRep computes the texture. It answers the kept
  // representation (no reference for us) or a new one, which nobody keeps here.
  VOQRep* rep = visu_->BuildRep();
  if (rep && rep != visu_->GetRep()) rep->Release();
}

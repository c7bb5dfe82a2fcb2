#pragma once
// Makes a Boolean operator (VOQZEKDynBoolean) of `type` on two bodies; null when memory is
// exhausted (VOQZEKVirtual::operator new). The caller releases it.
class VOQBody;
class VOQGeoFactory;
class VOQTopData;
class VOQZEKDynBoolean;

VOQZEKDynBoolean* VOQZEKCreateDynBoolean(VOQGeoFactory* factory, VOQTopData* topData, int type, VOQBody* first,
                                         VOQBody* second);

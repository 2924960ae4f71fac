#pragma once

#include "engine/audio/RecordingAudio.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/Harness.h"
#include "unit/app/FreshStore.h"

// A fresh settings store plus a stage on the virtual clock whose sounds are recorded, so a test
// can touch layers and buttons and ask which effects and music they played.
class FreshStage : public FreshStore {
  protected:
    void SetUp() override {
        FreshStore::SetUp();
        engine::Runtime::shared().setAudio(&audio_);
    }

    void TearDown() override {
        engine::Runtime::shared().setAudio(nullptr);
        FreshStore::TearDown();
    }

    engine::Harness harness_;
    engine::RecordingAudio audio_;
};

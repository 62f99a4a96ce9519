#include "runner/TrapCollision.h"

#include "platform/physics/Collider.h"
#include "runner/EncounterRig.h"

using namespace platform;

void TrapCollision::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    CharacterNumberControl* crowd = encounter::Crowd();
    // Only a soldier still in the crowd can die; a body already falling away cannot die twice.
    if (crowd && encounter::IsCrowdMember(go) && go.parent() == &crowd->gameObject()) {
        crowd->DestroyAndRemoveFromList(&go);
        encounter::Sound("Pain");
        encounter::Vibrate();
        crowd->CheckLose();
        encounter::ShowAlert();
    }
    encounter::ResetCrowd(*this, timeDelayResetPos);
}

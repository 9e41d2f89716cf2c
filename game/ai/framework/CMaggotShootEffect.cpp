/*
 * Sets up a general effect with one slot playing animation 0.
 */
#include "ai/framework/CMaggotShootEffect.h"

#include "ai/framework/ActorSprites.h"

CMaggotShootEffect::CMaggotShootEffect() : CGeneralEffect(TQ_EFFECT_MAGGOT_SHOOT, SPRITE_EFFECT_DIE, 0, 1) {}

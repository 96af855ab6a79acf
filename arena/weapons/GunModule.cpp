/*
 * Turns a gun's state into bullets, a muzzle effect and the gun model on display. Activate loads
 * the bullet data for the gun type and starts one routine per firing direction; each routine takes
 * bullets from BulletManager, places them and starts them with InitBullet as their delays run out.
 * The directions share one turning base object and one sub-index counter, which Activate resets.
 * The flame variant instead fires its whole fan within the call and replays an effect it keeps,
 * which a timer stops.
 */
#include "arena/weapons/GunModule.h"

#include <cmath>
#include <string>

#include "arena/data/StaticResManager.h"
#include "arena/weapons/BulletManager.h"
#include "arena/weapons/FXCache.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Outline.h"

BD_REGISTER_TYPE(Zestrun::GunModule)
BD_REGISTER_TYPE(Zestrun::GunModuleDF)

namespace Zestrun {

void GunModule::Reflect(engine::TypeBuilder<GunModule>& type) {
    type.Base<engine::Component>().Field("m_GunAnchor", &GunModule::m_GunAnchor).Field("m_AimLine", &GunModule::m_AimLine);
}

void GunModuleDF::Reflect(engine::TypeBuilder<GunModuleDF>& type) {
    // DisableFlame is registered under the same string that Activate gives to Invoke and
    // CancelInvoke, so the three must change together.
    type.Base<GunModule>().Field("m_FlameAngle", &GunModuleDF::m_FlameAngle).Method("DisableFlame", &GunModuleDF::DisableFlame);
}

void GunModule::OnCreated() {
    // A model authored without the references names its parts "GunAnchor" and "AimLine".
    if (!m_GunAnchor)
        if (engine::Transform* anchor = transform()->FindInDescendants("GunAnchor")) m_GunAnchor = anchor;
    if (!m_AimLine)
        if (engine::Transform* aim = transform()->FindInDescendants("AimLine"))
            m_AimLine = aim->gameObject()->GetComponent<engine::Renderer>();
}

float GunModule::GunSizeLevelToBulletScale(uint32_t sizeLevel) {
    switch (sizeLevel) {
        case 0: return 1.0f;
        case 1: return 1.2f;
        case 2: return 1.5f;
        default: return 1.8f;
    }
}

void GunModule::ShowGun(bool show) {
    if (m_GunAnchor) m_GunAnchor->gameObject()->SetActive(show);
    // This switches only the renderer, while ChangeGunDetail switches the aim line's whole object;
    // the line shows only when both are on.
    if (m_AimLine) m_AimLine->SetEnabled(show);
}

// A failed lookup returns false and leaves the earlier info in place, so callers must stop on
// false or they would go on with another gun's data.
bool GunModule::CacheBulletInfo(uint32_t gunType) {
    if (m_CachedBulletInfo && static_cast<uint32_t>(m_CachedBulletInfo->m_BulletInfoId) == gunType) return true;
    std::shared_ptr<const BulletInfo> info = StaticResManager::GetInfoByID<BulletInfo>(static_cast<int32_t>(gunType));
    if (!info) return false;
    m_CachedBulletInfo = std::move(info);
    return true;
}

void GunModule::ChangeGunDetail(bool show, uint32_t gunType, uint32_t gunDamageLevel, float sizeScale,
                                int32_t teamIndex) {
    if (!CacheBulletInfo(gunType)) return;
    m_AimLineEnd = engine::Vector3(0, 0, static_cast<float>(m_CachedBulletInfo->m_BulletRange));
    if (m_AimLine) m_AimLine->gameObject()->SetActive(show);

    const BulletInfo::GunModelSetting* setting = m_CachedBulletInfo->GetGunModelSetting(gunDamageLevel);
    engine::GameObject* model = setting ? setting->m_GunModelTemplate.Get() : nullptr;
    // Templates are compared by name, which is why the copy is given its template's name below.
    // When the level has no model, the current one stays.
    if (model && m_GunAnchor && (!m_LastGunTemplate || m_LastGunTemplate->GetName() != model->GetName())) {
        if (m_LastGunTemplate) engine::Object::Destroy(m_LastGunTemplate.Get());
        engine::GameObject* copy = engine::Instantiate(model, m_GunAnchor.Get());
        copy->transform()->SetLocalPosition(model->transform()->localPosition());
        copy->transform()->SetLocalRotation(model->transform()->localRotation());
        copy->transform()->SetLocalScale(model->transform()->localScale());
        copy->SetName(model->GetName());
        m_LastGunTemplate = copy;
    }
    // Runs even when the model was kept, so a change of team alone still recolours the outlines.
    if (m_LastGunTemplate)
        for (engine::Outline* outline : m_LastGunTemplate->GetComponentsInChildren<engine::Outline>(true))
            outline->colorIndex = teamIndex;
    // The aim line gets the reciprocal scale: a sizeScale of 2 gives 0.5. Zero is skipped because
    // it would divide by zero.
    if (m_AimLine && sizeScale != 0)
        m_AimLine->transform()->SetLocalScale(engine::Vector3(1, 1, 1) / sizeScale);
}

// --- firing ----------------------------------------------------------------------

namespace {

// Heading in degrees around the vertical axis, measured from +z towards +x: (0, 0, 1) gives 0 and
// (1, 0, 0) gives 90. The height is ignored.
float HeadingOf(const engine::Vector3& v) { return std::atan2(v.x, v.z) * 57.29578f; }

engine::Transform* ShootPoint(const char* name, engine::Transform* parent, const engine::Vector3& at, float yaw) {
    engine::Transform* t = engine::GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(at);
    t->SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
    return t;
}

}  // namespace

engine::Vector3 GunModule::MuzzlePosition() const {
    return m_AimLine ? m_AimLine->transform()->localPosition() : engine::Vector3::zero;
}

// All four points hang under one base, so turning the base aims them together. Only the front
// point uses the full muzzle position; the others sit on the centre axis at muzzle height. The
// points are built once and do not follow a later move of the aim line.
void GunModule::BuildShootPoints() {
    engine::Transform* base = engine::GameObject::Create("ShootBase", transform())->transform();
    base->SetLocalPosition(engine::Vector3::zero);
    base->SetLocalRotation(engine::Quaternion::identity);
    base->SetLocalScale(engine::Vector3(1, 1, 1));
    m_ShootBase = base;
    const engine::Vector3 muzzle = MuzzlePosition();
    const engine::Vector3 side(0, muzzle.y, 0);
    m_FrontShootTransform = ShootPoint("FontShoot", base, muzzle, 0);
    m_LeftShootTransform = ShootPoint("LeftShoot", base, side, -90);
    m_RightShootTransform = ShootPoint("RightShoot", base, side, 90);
    m_RearShootTransform = ShootPoint("RearShoot", base, side, 180);
}

void GunModule::Activate(uint32_t playerIndex, uint32_t targetIndex, uint32_t bulletIndex, const engine::Vector3& faceVec,
                         const Pb::GunAttrib& gun, uint32_t /*landmineLevel*/, int32_t teamIndex) {
    if (!CacheBulletInfo(gun.guntype())) return;
    m_SubIndex = 0;
    // Drops the delayed bullets still waiting from the previous shot; they would otherwise draw
    // numbers from the counter just reset for this one.
    StopAllRoutines();
    const engine::Quaternion rotation = engine::Quaternion::Euler(0, HeadingOf(faceVec), 0);
    if (const BulletInfo::GunModelSetting* setting = m_CachedBulletInfo->GetGunModelSetting(gun.gundamagelevel());
        setting && setting->m_ShootingFX)
        if (engine::GameObject* fx = FXCache::CreateFX(setting->m_ShootingFX.Get())) {
            fx->transform()->SetPosition(transform()->TransformPoint(MuzzlePosition() + engine::Vector3(0, 0, 0.4f)));
            fx->transform()->SetRotation(rotation);
            fx->transform()->SetParent(transform(), true);
        }
    // Levels 0 and 1 both give index 0, and level 3 gives 2. The test keeps the unsigned
    // subtraction from wrapping at 0.
    const uint32_t fxIndex = gun.gundamagelevel() > 0 ? gun.gundamagelevel() - 1 : 0;
    if (!m_ShootBase) BuildShootPoints();
    const float scale = GunSizeLevelToBulletScale(gun.gunsizelevel());
    auto start = [&](uint32_t level, const engine::Ref<engine::Transform>& point) {
        StartRoutine(CreateBulletRoutine(level, point.Get(), m_CachedBulletInfo, playerIndex, targetIndex, bulletIndex,
                                         faceVec, fxIndex, scale, teamIndex));
    };
    if (gun.gunfrontlevel() > 0) start(gun.gunfrontlevel(), m_FrontShootTransform);
    if (gun.gunsidelevel() > 0) {
        // One side level drives both sides, so each side fires the full pattern of that level.
        start(gun.gunsidelevel(), m_RightShootTransform);
        start(gun.gunsidelevel(), m_LeftShootTransform);
    }
    if (gun.gunrearlevel() > 0) start(gun.gunrearlevel(), m_RearShootTransform);
}

// The arguments are taken by value because the routine outlives the call that started it: a
// reference to faceVec could dangle after the first wait, and the shared pointer keeps the bullet
// data alive if the gun type changes meanwhile.
engine::Routine GunModule::CreateBulletRoutine(uint32_t gunLevel, engine::Transform* shootTransform,
                                               std::shared_ptr<const BulletInfo> targetBullet, uint32_t playerIndex,
                                               uint32_t targetIndex, uint32_t bulletIndex, engine::Vector3 faceVec,
                                               uint32_t bulletFxIndex, float bulletSize, int32_t teamIndex) {
    const BulletInfo::BulletLevelSetting* pattern = targetBullet ? targetBullet->GetBulletLevelSetting(gunLevel) : nullptr;
    if (!pattern || !shootTransform || !m_ShootBase) co_return;
    const engine::Quaternion rotation = engine::Quaternion::Euler(0, HeadingOf(faceVec), 0);
    // The base must be turned before the heading is read, since the heading combines both: facing
    // 30 degrees, the right point gives 120. Heading, forward and right then stay fixed for the
    // whole pattern, even if the owner turns.
    m_ShootBase->SetRotation(rotation);
    const float heading = shootTransform->eulerAngles().y;
    const engine::Vector3 forward = shootTransform->forward();
    const engine::Vector3 right = shootTransform->right();
    const std::vector<BulletInfo::SubBulletSetting>& entries = pattern->m_AngleSetting;
    float elapsed = 0;
    size_t next = 0;
    while (next < entries.size()) {
        // Fires every entry now due and stops at the first that is not, so entries should be
        // sorted by delay; a shorter delay behind a longer one waits for it. With delays 0, 0 and
        // 0.1 and a step of 0.02, two bullets leave at once and the third about five steps later.
        while (next < entries.size() && !(entries[next].m_DelaySecond > elapsed)) {
            const BulletInfo::SubBulletSetting& entry = entries[next++];
            // The gun may have been destroyed during a wait, so both objects are checked again
            // before use.
            if (!m_ShootBase || !shootTransform->IsAlive()) co_return;
            // The owner may have turned since the last step and carried the base along; turning it
            // back keeps the shoot point on the original aim, while its position still follows the
            // owner.
            m_ShootBase->SetRotation(rotation);
            const float yaw = (heading + entry.m_BulletAngle) / 57.29578f;
            const engine::Vector3 direction(std::sin(yaw), 0, std::cos(yaw));
            BaseBullet* bullet = BulletManager::CreateBullet(targetBullet->m_BulletModelDetail
                                                                 ? targetBullet->m_BulletModelDetail->GetComponent<BaseBullet>()
                                                                 : nullptr);
            // The entry is used up but takes no sub-index, so the numbers stay consecutive over
            // the bullets really made.
            if (!bullet) continue;
            const engine::Vector3& o = entry.m_BulletOffset;
            // The sideways and forward offsets follow the shoot point's own axes, while the height
            // is along world up.
            bullet->transform()->SetPosition(shootTransform->position() + right * o.x + engine::Vector3::up * o.y +
                                             forward * o.z);
            bullet->transform()->SetRotation(engine::Quaternion::Euler(0, heading + entry.m_BulletAngle, 0));
            const uint32_t sub = m_SubIndex++;
            bullet->InitBullet(targetBullet, playerIndex, targetIndex, bulletIndex, sub, direction, bulletFxIndex,
                               bulletSize, teamIndex);
        }
        if (next >= entries.size()) break;
        co_yield engine::WaitForPhysicsStep{};
        elapsed += engine::Time::fixedDeltaTime();
    }
}

// --- flame-thrower ---------------------------------------------------------------

void GunModuleDF::Activate(uint32_t playerIndex, uint32_t targetIndex, uint32_t bulletIndex,
                           const engine::Vector3& faceVec, const Pb::GunAttrib& gun, uint32_t /*landmineLevel*/,
                           int32_t teamIndex) {
    if (!CacheBulletInfo(gun.guntype())) return;
    const engine::Vector3 origin = transform()->TransformPoint(MuzzlePosition());
    BaseBullet* bulletTemplate =
        m_CachedBulletInfo->m_BulletModelDetail ? m_CachedBulletInfo->m_BulletModelDetail->GetComponent<BaseBullet>() : nullptr;
    // The effect is made on the first shot and kept for later ones. Its local placement is copied
    // from the template after parenting, so it sits on the gun as authored.
    if (!m_FlameEffect && bulletTemplate && bulletTemplate->m_ShootingFX)
        if (engine::GameObject* fx = FXCache::CreateFX(bulletTemplate->m_ShootingFX.Get())) {
            engine::Transform* source = bulletTemplate->m_ShootingFX->transform();
            fx->transform()->SetParent(transform(), false);
            fx->transform()->SetLocalPosition(source->localPosition());
            fx->transform()->SetLocalRotation(source->localRotation());
            fx->transform()->SetLocalScale(source->localScale());
            m_FlameEffect = fx->GetComponentInChildren<engine::ParticleSystem>(true);
            m_FlameSFXEffect = fx->GetComponentInChildren<engine::AudioSource>(true);
        }
    // Cancelling first restarts the countdown, so repeated shots keep the flame burning; the stop
    // left from an earlier shot would otherwise cut this one short.
    CancelInvoke("DisableFlame");
    if (m_FlameEffect) m_FlameEffect->Play();
    if (m_FlameSFXEffect) m_FlameSFXEffect->Play();
    Invoke("DisableFlame", kFlameSeconds);
    for (size_t i = 0; i < m_FlameAngle.size(); ++i) {
        BaseBullet* bullet = BulletManager::CreateBullet(bulletTemplate);
        if (!bullet) continue;
        bullet->transform()->SetPosition(origin);
        // Each angle turns faceVec about the vertical axis and keeps its length, so angles of -10,
        // 0 and 10 give a fan centred on the aim.
        const engine::Vector3 direction =
            engine::Quaternion::Euler(0, static_cast<float>(m_FlameAngle[i]), 0) * faceVec;
        // The sub-index is the angle's place in the list, so a bullet that could not be made
        // leaves a gap. Display index 0 and scale 1 are fixed here, whatever the gun's levels.
        bullet->InitBullet(m_CachedBulletInfo, playerIndex, targetIndex, bulletIndex, static_cast<uint32_t>(i), direction,
                           0, 1, teamIndex);
    }
}

// Both references are kept, so the next Activate can play the same effect again.
void GunModuleDF::DisableFlame() {
    if (m_FlameEffect) m_FlameEffect->Stop();
    if (m_FlameSFXEffect) m_FlameSFXEffect->Stop();
}

}  // namespace Zestrun

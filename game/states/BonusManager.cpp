#include "states/BonusManager.h"

bool BonusManager::Init()
{
    m_bEditMode = false;
    return true;
}

int BonusManager::Add(const stBonus& bonus)
{
    m_static.push_back(bonus);
    return static_cast<int>(m_static.size()) - 1;
}

int BonusManager::AddDynamicBonus(const stBonus& bonus)
{
    m_dynamic.push_back(bonus);
    return static_cast<int>(m_dynamic.size()) - 1;
}

void BonusManager::Reset()
{
    for (unsigned i = 0; i < m_static.size(); ++i)
        m_static[i].available = 1;
    m_dynamic.clear();
}

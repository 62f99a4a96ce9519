#pragma once
// The arena's two grids: the player's merge grid and the enemy grid with the level's formation.
// Builds both grids' units from templates, keeps the player's arrangement in one saved string,
// hands the arriving crowd its empty cells, places bought and reinforcement units, fades the grid
// when the fight starts and answers the merge tutorial's questions.
//
// Cells are [row][column], rows 0 to 4 and columns 0 to 3 by default; every operation uses the
// arrays' actual sizes. Cells handed out are (row, column) pairs in the x and y of a Vec2.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "merge/EnemyDataSO.h"
#include "merge/FriendlyGridString.h"
#include "merge/GridEnemy.h"
#include "merge/GridFriendly.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

class GridManager : public platform::Component {
  public:
    // Every character id by name.
    struct CharacterID {
        static constexpr std::string_view PlayerDefalut = "pd0";
        static constexpr std::string_view PlayerMelee1 = "pm1", PlayerMelee2 = "pm2", PlayerMelee3 = "pm3",
                                          PlayerMelee4 = "pm4", PlayerMelee5 = "pm5", PlayerMelee6 = "pm6",
                                          PlayerMelee7 = "pm7", PlayerMelee8 = "pm8", PlayerMelee9 = "pm9",
                                          PlayerMelee10 = "pm10";
        static constexpr std::string_view PlayerRanged1 = "pr1", PlayerRanged2 = "pr2", PlayerRanged3 = "pr3",
                                          PlayerRanged4 = "pr4", PlayerRanged5 = "pr5", PlayerRanged6 = "pr6",
                                          PlayerRanged7 = "pr7", PlayerRanged8 = "pr8", PlayerRanged9 = "pr9",
                                          PlayerRanged10 = "pr10";
        static constexpr std::string_view EnemyMelee1 = "em1", EnemyMelee2 = "em2", EnemyMelee3 = "em3",
                                          EnemyMelee4 = "em4", EnemyMelee5 = "em5", EnemyMelee6 = "em6",
                                          EnemyMelee7 = "em7", EnemyMelee8 = "em8", EnemyMelee9 = "em9",
                                          EnemyMelee10 = "em10";
        static constexpr std::string_view EnemyRanged1 = "er1", EnemyRanged2 = "er2", EnemyRanged3 = "er3",
                                          EnemyRanged4 = "er4", EnemyRanged5 = "er5", EnemyRanged6 = "er6",
                                          EnemyRanged7 = "er7", EnemyRanged8 = "er8", EnemyRanged9 = "er9",
                                          EnemyRanged10 = "er10";
    };

    // Entries 0 to 9 of the player lists are levels 1 to 10; entry 10 is the reinforcement unit.
    static constexpr int kReinforcementIndex = 10;

    static inline platform::Ref<GridManager> instance;

    std::shared_ptr<const EnemyDataSO> enemyData;
    platform::Ref<platform::GameObject> enemyPool;
    platform::Ref<platform::GameObject> friendPool;
    std::vector<std::vector<platform::Ref<GridFriendly>>> gridFriendly;
    std::vector<std::vector<platform::Ref<GridEnemy>>> gridEnemy;
    FriendlyTokenGrid stringRawFriendlyData;
    std::vector<platform::Template> listMeleeChar;
    std::vector<platform::Template> listRangeChar;
    std::vector<platform::Template> listEnemyMeleeChar;
    std::vector<platform::Template> listEnemyRangeChar;
    std::vector<platform::Ref<platform::Renderer>> allGridRenderers;
    bool isTriggered = false;
    platform::Ref<platform::BoxCollider> boxCollider;

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void ResetGrid();
    bool IsFullPos() const;
    void SaveFriendlyGridData();
    void LoadFriendlyGridData();
    void DisplayEnemyGridCharacter();
    void DisplayFriendlyGridCharacter();
    void SpawmOneMeleeChar();
    void SpawmOneRangedChar();
    void SpawmMeleeSodier(int k);
    void SpawmRangeSodier(int k);
    void FadeOutGrid();
    void CheckIfThereIsAnySameCharForTutorial(bool& isHaveSameChar, platform::Vec2& firstPos,
                                              platform::Vec2& secondPos) const;
    void ShowEffectIfThereIsAnySameChar();
    void CheckNullAndUnnullGrid(platform::Vec2& targetPos, platform::Vec2& sourcePos) const;

    // Empty player tiles from the last column to the first and, within a column, from the last
    // row to the first: [4,3], [3,3], ... [0,3], [4,2], ... [0,0].
    std::vector<platform::Ref<GridFriendly>> EmptyFriendlyTiles() const;

  private:
    // Places a unit on `tile` (under `pool`, scaled against the grid's own scale); null and an
    // error when the template is missing.
    platform::GameObject* PlaceUnit(const platform::Template& unitTemplate, GridTile& tile,
                                    platform::GameObject* pool, std::string_view what);
    // Steps 1 to 3 of placing a unit: first empty tile, drag on, tagged. False when nothing placed.
    bool SpawnOnFirstEmptyTile(const std::vector<platform::Template>& list, int index, std::string_view what);
    void RefreshTutorialAfterPurchase();
    void ClearTiles();
    static void DestroyUnitsUnder(platform::GameObject* pool);
    size_t ColumnCount() const;
};

#pragma once
// The control measures a map takes from the catalogue (Med_Controle) into its
// own list (Cli_MRMedControle), at any of its levels: the map's safety and
// health actions, an environment's, a position's or a risk's measures. One
// rule for every view that includes them.

class QVariant;

namespace vemo {
class ClientDataSet;
}

namespace vemo::riskmaps {

// Levels of a map's measure row (MR_Nivel).
constexpr int kNivelMapa = 1;
constexpr int kNivelAmbiente = 2;
constexpr int kNivelCargo = 3;
constexpr int kNivelRisco = 4;

// Where the chosen measures go.
struct DestinoMedida {
    int ID_MapRisco = 0;
    int ID_Lotacao = 0;
    int ID_Cargo = 0;
    int ID_Agente = 0;
    int ID_Levantamento = 0;
    int MR_Nivel = kNivelMapa;
    // Chosen on a health-actions view: the new row shows only there.
    bool bAbaSaude = false;
    int ID_Usu_Cad = 0;
};

// The view flags of a new row (0 shows it): ST among the safety measures, SO
// among the health actions. The catalogue's Aplicacao: 0 both, 1 safety, 2
// health; a measure chosen on a health view stays off the safety one.
struct FlagsMedida {
    int ST = 0;
    int SO = 0;
};
FlagsMedida fFlagsMedida(int iAplicacao, bool bAbaSaude);

// Appends to lista, and posts, the measure at the current row of escolhida (a
// catalogue row: ID_MedControle, Descricao, Aplicacao, Prioridade and, when
// they have text, Metodologia_ST and Metodologia_SO), with its flags, the
// priority for both aspects, the situations 0, Status 0 and the user.
void pNovaMedida(ClientDataSet* lista, ClientDataSet* escolhida, const DestinoMedida& d);

// Each row of escolhidas, in order: a measure the list holds already (by
// ID_MedControle) is left as it is, or, with bReexibe, shown again on the
// view it was chosen on (SO 0 on a health view, else ST 0) and posted; any
// other is appended by pNovaMedida. Nothing is applied. The number of rows
// added or shown again.
int fIncluiMedidas(ClientDataSet* lista, ClientDataSet* escolhidas, const DestinoMedida& d, bool bReexibe);

} // namespace vemo::riskmaps

#pragma once
// rpt_ppra_annex4: table IV of the PPRA, the illumination levels measured at
// the evaluated places of a risk map (Cli_MRIluminamento), environment by
// environment and position by position, each against the minimum required,
// with the PPRA conclusion of the environment and position. No screen of
// the program offers it: the launcher reaches it by its class.
//
// Parameter string: ID_MapRisco;

#include "UAnexoPrograma.h"

namespace vemo {
class GroupBand;
class ReportMemo;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_PPRAAnexoIV : public TQRFrm_AnexoPrograma {
    Q_OBJECT
public:
    TQRFrm_PPRAAnexoIV();

    ClientDataSet* CdsAnexoIV;

    GroupBand* QRGroupSetor;
    GroupBand* QRGroupLocal;
    Band* QRFooterConclusao;
    ReportMemo* QRMemoConclusao;

private:
    void pCarrega();
    void QRGroupSetorBeforePrint();
    void QRGroupLocalBeforePrint();
};

} // namespace vemo::packs

#pragma once
// rpt_ppra_annex3 and rpt_ppra_addendum_annex3: table III of the PPRA, the
// evaluation points of a risk map ("PONTOS DE AVALIAÇÃO"): for every agent
// of the PPRA (a page each) its techniques with their equipment, and under
// each, environment by environment and position by position, every measured
// point with its level, attenuation, corrected value, tolerance limit,
// exposure, dose and the verdict against the limit in its colour. The
// addendum prints the points recorded in one addendum, in the environments
// the addendum keeps.
//
// Parameter strings: ID_MapRisco; (the map) and ID_MapRisco;ID_Adendo; (the
// addendum).

#include "UAnexoPrograma.h"

namespace vemo {
class GroupBand;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_PPRAAnexoIII : public TQRFrm_AnexoPrograma {
    Q_OBJECT
public:
    TQRFrm_PPRAAnexoIII() : TQRFrm_PPRAAnexoIII(false) { }

    ClientDataSet* CdsAnexoIII;

    GroupBand* QRGroupAgRisco;
    GroupBand* QRGroupTecnicaUtilizada;
    Band* ChildBandTecnica;
    GroupBand* QRGroupLotacaoCargo;
    Band* QRGroupPontoAvaliado;
    Band* QRBandLocal;

protected:
    explicit TQRFrm_PPRAAnexoIII(bool bAdendo);
    void FormClose() override;

private:
    void pCarrega();
    void QRGroupAgRiscoBeforePrint();
    void QRGroupTecnicaUtilizadaBeforePrint();
    void QRGroupLotacaoCargoBeforePrint();
    void QRBandLocalBeforePrint();

    bool m_adendo;
    qint64 m_agenteTecnica = -1; // the agent of the last technique block
};

class TQRFrm_PPRAAdendoAnexoIII : public TQRFrm_PPRAAnexoIII {
    Q_OBJECT
public:
    TQRFrm_PPRAAdendoAnexoIII() : TQRFrm_PPRAAnexoIII(true) { }
};

} // namespace vemo::packs

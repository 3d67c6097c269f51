#pragma once
// rpt_pcmso_annex2 and rpt_pcmso_addendum_annex2: table II of the PCMSO,
// the nominal list of NR-32 item 32.2.3.1 (c): for every position of every
// environment of the risk map that has active workers, the environment and
// the position with their homogeneous exposure groups, the risk factors and
// the workers' names in two columns. The addendum reads the environments and
// risks recorded in one addendum.
//
// Parameter strings: ID_Cliente;ID_MapRisco; (the map; the client is not
// used) and ID_MapRisco;ID_Adendo; (the addendum).

#include "UAnexoPrograma.h"
#include "UPPRAAnexoIRegras.h"

namespace vemo {
class GroupBand;
class ReportMemo;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_PCMSOAnexoII : public TQRFrm_AnexoPrograma {
    Q_OBJECT
public:
    TQRFrm_PCMSOAnexoII() : TQRFrm_PCMSOAnexoII(false) { }

    ClientDataSet* CdsPCMSO_AnexoII;
    ClientDataSet* CdsRiscos;
    ClientDataSet* CdsFuncionarios;

    GroupBand* QRGroupSetor;
    GroupBand* QRGroupCargo;
    Band* ChildBandFatoresTitulo;
    Band* ChildBandFatores;
    Band* ChildBandFuncionariosTitulo;
    Band* ChildBandFuncionarios;
    ReportMemo* QRMFatores_Risco;
    ReportMemo* QRMFuncionarios1;
    ReportMemo* QRMFuncionarios2;

protected:
    explicit TQRFrm_PCMSOAnexoII(bool bAdendo);
    void FormClose() override;

private:
    void pCarrega();
    void QRGroupCargoBeforePrint();

    bool m_adendo;
    IndiceLinhas m_ixRiscos, m_ixFuncionarios;
};

class TQRFrm_PCMSOAdendoAnexoII : public TQRFrm_PCMSOAnexoII {
    Q_OBJECT
public:
    TQRFrm_PCMSOAdendoAnexoII() : TQRFrm_PCMSOAnexoII(true) { }
};

} // namespace vemo::packs

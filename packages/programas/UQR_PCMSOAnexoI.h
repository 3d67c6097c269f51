#pragma once
// rpt_pcmso_annex1 and rpt_pcmso_addendum_annex1: table I of the PCMSO
// ("PARÂMETROS PARA MONITORAÇÃO DAS EXPOSIÇÕES À RISCOS OCUPACIONAIS"): for
// every position of every environment of a risk map, the risk factors and
// the exams of the PCMSO with their periodicity in words, the occasions
// they apply to, the sex and the requirement; the environment's medical
// observations and the PCMSO's conclusion. The addendum shows for
// environment, position, risk and exam where the row comes from and what
// the addendum did with it, and prints an exam once per position, under the
// risks whose status is the exam's.
//
// Parameter strings: ID_Cliente;ID_MapRisco; (the map; the client is not
// used) and ID_MapRisco;ID_Adendo; (the addendum).

#include "UAnexoPrograma.h"
#include "UPPRAAnexoIRegras.h"

#include <QSet>

namespace vemo {
class GroupBand;
class ReportMemo;
class ReportRichText;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_PCMSOAnexoI : public TQRFrm_AnexoPrograma {
    Q_OBJECT
public:
    TQRFrm_PCMSOAnexoI() : TQRFrm_PCMSOAnexoI(false) { }

    ClientDataSet* CdsPCMSO_AnexoI;
    ClientDataSet* CdsRiscos;
    ClientDataSet* CdsLotacoesAd;

    GroupBand* QRGroupLotacao;
    Band* QRBandLotacao_Footer;
    Band* ChildBandObservacoes;
    GroupBand* QRGroupCargo;
    Band* ChildBandFatoresTitulo;
    GroupBand* QRGroupRiscos; // addendum
    Band* ChildBandFatores;   // base
    Band* QRGroupExames;      // the exam headings
    Band* DetailBand1;
    Band* QRBandFooterExame;  // addendum
    Band* QRSummaryConcPCMSO;
    ReportMemo* QRMFatores_Risco;
    ReportRichText* QRRichObservacoes;
    ReportRichText* QRRichConclusao;

protected:
    explicit TQRFrm_PCMSOAnexoI(bool bAdendo);
    void FormClose() override;

private:
    void pCarrega();
    void QRGroupCargoBeforePrint();
    void QRGroupRiscosBeforePrint();
    void pLinhaExame(bool bExigencia);
    void QRBandLotacao_FooterBeforePrint();
    void QRSummaryConcPCMSOBeforePrint();
    QVariantList fChaveRiscos() const;

    bool m_adendo;
    IndiceLinhas m_ixRiscos, m_ixLotacoesAd;
    QSet<qint64> m_examesVistos; // addendum: the exams met in the position
    int m_examesImpressos = 0;
};

class TQRFrm_PCMSOAdendoAnexoI : public TQRFrm_PCMSOAnexoI {
    Q_OBJECT
public:
    TQRFrm_PCMSOAdendoAnexoI() : TQRFrm_PCMSOAnexoI(true) { }
};

} // namespace vemo::packs

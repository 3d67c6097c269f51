#pragma once
// rpt_ppra_addendum_base and rpt_pcmso_addendum_base: the base document of
// one addendum of a map's PPRA (TQRFrm_PPRAAdendoBase) or PCMSO
// (TQRFrm_PCMSOAdendoBase), four pages: the cover with the addendum's number
// and dates, the company's data with the head count, the addendum's
// responsibles with its objective, revision and detail, and the signatures
// with the client's declaration. Pages 2 to 4 carry the addendum's title in
// their header. Parameter string: ID_Empresa;ID_Cliente;ID_MapRisco;ID_Adendo;
// (the company read is not used). Launched with mode 2.
//
// One unit builds both packages: the PCMSO's is compiled with
// VEMO_ADENDO_PCMSO and registers its class. An addendum that is not the
// map's prints its pages with empty values. A PPRA addendum whose data fail
// to load says "Ocorreu um erro ao gerar o relatório." and prints nothing;
// the PCMSO's failure reaches the launcher.

#include "UAdendoRegras.h"
#include "UPPRAComum.h"

#include "UQR_ProgramaBase.h"

#include <QHash>
#include <QList>

namespace vemo {
class Band;
class ClientDataSet;
class CompositeReport;
class Report;
class ReportControl;
class ReportImage;
class ReportLabel;
class ReportMemo;
class SubDetailBand;
namespace dlv {
class TQRDLV_Memo;
}
} // namespace vemo

namespace vemo::packs {

class TQRFrm_AdendoBase : public TQRFrm_ProgramaBase {
    Q_OBJECT
public:
    explicit TQRFrm_AdendoBase(bool bPCMSO);

    // CdsPPRA for the PPRA, CdsPCMSO for the PCMSO: the map with its addendum.
    ClientDataSet* CdsPrograma;
    // The addendum's responsibles: its professional (PPRA, CdsRespPPRA) or
    // the map's doctors (PCMSO, CdsRespPCMSO).
    ClientDataSet* CdsResp;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCliente;
    ClientDataSet* CdsCNAESecundario;
    ClientDataSet* CdsCipaGrupo; // the PPRA's CIPA sizing, read as the company page prints

    CompositeReport* QRCompositeReport1;
    QList<Report*> Relatorios; // the four reports in page order

    // The addendum's title of the page headers.
    QString TituloAdendo() const;

private:
    Report* fNovoRelatorio(const char* sNome, int iPagina);
    void pCriaCapa(Report* r);
    void pCriaEmpresa(Report* r);
    void pCriaResponsaveis(Report* r);
    void pCriaAssinaturas(Report* r);

    void QRCompositeReport1AddReports(CompositeReport& c);
    void pCarrega();
    void pAssinaturaRodape();
    void DetailBand1BeforePrint();
    void DetailBand5BeforePrint();
    void QRSubDetailRespBeforePrint();
    void QRBand33BeforePrint();
    void QuickRepAssinaturasBeforePrint();
    void QRSubDetailAssinaturaBeforePrint();
    void ChildBand2BeforePrint();

    const bool m_pcmso;
    QString m_programa; // "PPRA", "PCMSO"
    ReportImage* QRImgFachada = nullptr;
    ReportImage* QRImgLogoCapa = nullptr;
    ReportMemo* QRMemoCNAESec = nullptr;
    Band* ChildBandLocal = nullptr;
    Band* ChildBandCNAESec = nullptr;
    Band* ChildBandLocalizacao = nullptr;
    QList<ReportControl*> m_quadroSexo, m_quadroTerceirizados, m_quadro;
    dlv::TQRDLV_Memo* QRMemoObjetivo = nullptr;
    dlv::TQRDLV_Memo* QRMemoDetalhamento = nullptr;
    SubDetailBand* QRSubDetailAssinatura = nullptr;
    BandaCIPA m_cipa; // the PPRA's

};

class TQRFrm_PPRAAdendoBase : public TQRFrm_AdendoBase {
    Q_OBJECT
public:
    TQRFrm_PPRAAdendoBase() : TQRFrm_AdendoBase(false) { }
};

class TQRFrm_PCMSOAdendoBase : public TQRFrm_AdendoBase {
    Q_OBJECT
public:
    TQRFrm_PCMSOAdendoBase() : TQRFrm_AdendoBase(true) { }
};

} // namespace vemo::packs

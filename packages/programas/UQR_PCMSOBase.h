#pragma once
// rpt_pcmso_base: the base document of a client site's PCMSO, a fixed
// document of 11 pages: the cover, the summary, the company's
// identification (CNAE, CIPA group, secondary activities, location, head
// count, validity), the doctors responsible for elaborating and
// coordinating the programme with the provider, the programme's texts
// (objective, guidelines, responsibilities, exams, first aid), the doctors'
// term of responsibility, their signatures and the client's declaration.
// Parameter string: ID_Empresa;ID_Cliente;ID_MapRisco; (the company read is
// not used). Launched with mode 2 (prepare, then preview). A failure while
// loading reaches the launcher, which reports it.

#include "UPCMSOBaseRegras.h"

#include "UQR_ProgramaBase.h"

#include <QHash>
#include <QList>

namespace vemo {
class Band;
class ClientDataSet;
class CompositeReport;
class Report;
class ReportImage;
class ReportLabel;
class ReportMemo;
class SubDetailBand;
namespace dlv {
class TQRDLV_Memo;
}
} // namespace vemo

namespace vemo::packs {

class TQRFrm_PCMSOBase : public TQRFrm_ProgramaBase {
    Q_OBJECT
public:
    TQRFrm_PCMSOBase();

    ClientDataSet* CdsPCMSO;
    ClientDataSet* CdsRespPCMSO;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCliente;
    ClientDataSet* CdsCNAESecundario;

    CompositeReport* QRCompositeReport1;
    // The eleven reports in page order.
    QList<Report*> Relatorios;

private:
    Report* fNovoRelatorio(const char* sNome, int iPagina, ClientDataSet* Cds);
    void pCriaCapa(Report* r);
    void pCriaSumario(Report* r);
    void pCriaEmpresa(Report* r);
    void pCriaResponsaveis(Report* r);
    void pCriaTermo(Report* r);
    void pCriaAssinaturas(Report* r);

    void QRCompositeReport1AddReports(CompositeReport& c);
    void pCarrega();
    void DetailBand1BeforePrint();
    void DetailBand5BeforePrint();
    void QRSubDetail4BeforePrint();
    void QRSubDetail2BeforePrint();
    void QRSubDetail3BeforePrint();
    void ChildBand2BeforePrint();

    ReportImage* QRImgFachada = nullptr;
    ReportImage* QRImgLogoCapa = nullptr;
    ReportMemo* QRMemoCNAESec = nullptr;
    Band* ChildBandCNAESec = nullptr;
    dlv::TQRDLV_Memo* QRMemoObjetivo = nullptr;
    dlv::TQRDLV_Memo* QRMemoDiretrizes = nullptr;
    SubDetailBand* QRSubDetail2 = nullptr;
    SubDetailBand* QRSubDetail3 = nullptr;
    Band* QRBandFraseTermo = nullptr;
    Band* ChildBand2 = nullptr;
    int m_iRegistro = 0;  // rows of the term printed
    int m_iColunas = 0;   // doctors of the signature rows printed
};

} // namespace vemo::packs

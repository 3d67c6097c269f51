#pragma once
// rpt_ltcat_base: the base document of a risk map's LTCAT, a fixed document
// of eight pages: the cover, the summary, the company's identification, the
// professional responsible for the evaluation with the person who
// accompanied it and the provider, the technical and legal texts, and the
// results, closing and signatures. Parameter string:
// ID_Empresa;ID_Cliente;ID_MapRisco; (the company read is not used).
// Launched with mode 2. A failure while loading shows "Ocorreu um erro ao
// gerar o relatório." and the document prints with what was loaded.

#include "ULTCATRegras.h"
#include "UPPRABaseRegras.h"

#include "packages/support/UQR_Documento.h"

#include <QHash>
#include <QList>

namespace vemo {
class Band;
class ClientDataSet;
class CompositeReport;
class Report;
class ReportImage;
class ReportLabel;
namespace dlv {
class TQRDLV_Memo;
}
} // namespace vemo

namespace vemo::packs {

class TQRFrm_LTCATBase : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_LTCATBase();

    ClientDataSet* CdsCliente;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsProfRespAcomp;

    CompositeReport* QRCompositeReport1;
    QList<Report*> Relatorios; // QuickRep1 .. QuickRep8

private:
    Report* fNovoRelatorio(int iNumero);
    ReportLabel* fValor(Band* b, const QString& sNome, double x, double y, double w, double h = 14);
    void pTexto(const QString& sNome, const QString& sTexto);
    void pCriaCapa(Report* r);
    void pCriaSumario(Report* r);
    void pCriaEmpresa(Report* r);
    void pCriaResponsavel(Report* r);
    void pCriaResultados(Report* r);

    void QRCompositeReport1AddReports(CompositeReport& c);
    void pCarrega();
    void QuickRep1BeforePrint();
    void QuickRep3BeforePrint();
    void QuickRep4BeforePrint();
    void QuickRep8BeforePrint();

    QList<ReportImage*> m_logosPrestador, m_logosCliente, m_assinaturas;
    QHash<QString, ReportLabel*> m_rotulos;
    ReportImage* QRImgFachada = nullptr;
    ReportImage* QRImgLogoCapa = nullptr;
    ReportImage* QRImgAssinatura8 = nullptr;
    dlv::TQRDLV_Memo* QRMemoIntroducao = nullptr;
    QString m_endereco, m_contato;
    ContadorRodapeAssinatura m_contador;
};

} // namespace vemo::packs

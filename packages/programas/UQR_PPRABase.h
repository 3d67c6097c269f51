#pragma once
// rpt_ppra_base: the base document of a client site's PPRA, a fixed
// document of 29 pages: the cover, the summary, the company's
// identification (CNAE, CIPA sizing, secondary activities, location, head
// count, validity), the provider and the programme's responsibles with the
// actions' flow chart, the programme's explanatory texts, the model sheets,
// the responsibilities and closing paragraphs, the signatures and the
// client's declaration. Parameter string: ID_Empresa;ID_Cliente;ID_MapRisco;
// (the company read is not used). Launched with mode 2 (prepare, then
// preview).
//
// A document whose data fail to load is not printed: the plain message
// "Ocorreu um erro ao gerar o relatório." and nothing goes to the preview.

#include "UPPRABaseRegras.h"
#include "UPPRAComum.h"

#include "UQR_ProgramaBase.h"

#include <QList>
#include <QString>

namespace vemo {
class Band;
class ClientDataSet;
class CompositeReport;
class Report;
class ReportImage;
class ReportLabel;
class ReportMemo;
class ReportShape;
class SubDetailBand;
namespace dlv {
class TQRDLV_Memo;
}
} // namespace vemo

namespace vemo::packs {

class TQRFrm_PPRABase : public TQRFrm_ProgramaBase {
    Q_OBJECT
public:
    TQRFrm_PPRABase();

    ClientDataSet* CdsPPRA;
    ClientDataSet* CdsRespPPRA;
    ClientDataSet* CdsProfResp;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCliente;
    ClientDataSet* CdsCNAESecundario;
    ClientDataSet* CdsCipaGrupo;
    ClientDataSet* CdsAux;

    CompositeReport* QRCompositeReport1;
    // The 29 reports in page order (QuickRep1 .. QuickRep30 without 16).
    QList<Report*> Relatorios;

    // Cover.
    ReportLabel* QRLbCliente;
    ReportLabel* QRLbLocal;
    ReportLabel* QRLbEmpresa;
    ReportLabel* QRLbLocalData;
    ReportLabel* QRLbVigenciaCapa;
    ReportLabel* QRLbAnosVigencia;
    ReportImage* QRImgFachada;
    ReportImage* QRImgLogoCapa;
    // Summary.
    ReportLabel* QRLbPagResponsaveis;
    Band* ChildBandItem20;
    // Identification.
    ReportLabel* QRLbCapEmpresa;
    Band* ChildBandLocal;
    Band* ChildBandCNAESec;
    ReportMemo* QRMemoCNAESec;
    ReportLabel* QRLbNomeLocal;
    ReportLabel* QRLbCapDoctoLocal;
    ReportLabel* QRLbDoctoLocal;
    ReportShape* QRShpLocal;
    QList<ReportShape*> QRShpMolduraLocal;
    BandaCIPA m_cipa; // the CIPA group's sizing table
    // Provider and responsibles.
    ReportLabel* QRLbCaixaEmpresa;
    SubDetailBand* QRSubDetail2;
    // Responsibilities and closing.
    dlv::TQRDLV_Memo* QRMemoResponsabilidades;
    dlv::TQRDLV_Memo* QRMemoEncerramento;
    // Signatures.
    SubDetailBand* SubDetailAssinaturaProfissional;
    ReportLabel* QRLbSublocacao;
    ReportImage* QRImgAssinaturaRodape30;

    // What the labels of the page header and footer print.
    QString EnderecoRodape() const { return m_endereco; }
    QString ContatoRodape() const { return m_contato; }
    const ContadorRodapeAssinatura& ContadorRodape() const { return m_contador; }

private:
    void pCriaRelatorios();
    Report* fNovoRelatorio(int iNumero, ClientDataSet* Cds);
    void pCriaCapa(Report* r);
    void pCriaSumario(Report* r2, Report* r3);
    void pCriaIdentificacao(Report* r);
    void pCriaResponsaveis(Report* r);
    void pCriaTextos();
    void pCriaEncerramento(Report* r);
    void pCriaAssinaturas(Report* r);

    void QRCompositeReport1AddReports(CompositeReport& c);
    void pCarrega();
    void DetailBand1BeforePrint();
    void QuickRep2BeforePrint();
    void DetailBand3BeforePrint();
    void DetailBand5BeforePrint();
    void QuickRep5BeforePrint();
    void QRSubDetail2BeforePrint();
    void QRBand74BeforePrint();
    void QuickRep30BeforePrint();
    void SubDetailAssinaturaProfissionalBeforePrint();

};

} // namespace vemo::packs

#pragma once
// The customised programme documents of a risk map: the PPRA, the LTCAT and
// the PCMSO laid out by the system itself, with a table of contents whose
// page numbers come from the first of two passes, the provider's and the
// client's logos, the map's photos and the font of the area's topics.
//
// Package rpt_programme_custom, class TFrmImpr_Documentacao, composite
// report QRCompositeReport1; the launcher's Tag names the document (0 PPRA,
// 1 LTCAT, 2 PCMSO) and its Hint carries the parameters of
// fParametrosDocumentacao (UDocumentacaoRegras). Every section of the
// document is one member report (a "page" of the document) whose rows are
// the blocks the loading built: numbered headings, captions with their
// values, paragraphs, rich texts, photos and table rows. The contents are
// the headings of the members that print, in their order, so each line of
// the contents is the text of a heading and finds the page it prints on.
//
// The form's own tabs ("PPRA", "LTCAT", "PCMSO") carry the same parameters
// and option boxes the map form sends, for design and testing: a tab's
// button writes them into the form's Tag and Hint and prepares and previews
// the document as the launcher does.

#include "UDocumentacaoRegras.h"

#include "packages/support/UQR_Documento.h"

#include "platform/report/RichText.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {
class ClientDataSet;
class CompositeReport;
class Report;
} // namespace vemo

namespace vemo::packs {

// A printable piece of a section.
struct BlocoDocumento {
    enum Tipo { Titulo, Campo, Paragrafo, Rico, Fotos, Linha, Espaco };
    Tipo tipo = Paragrafo;
    int nivel = 1;              // Titulo: 1 section, 2 environment, 3 position
    QString texto, valor;       // heading, caption and value, paragraph
    bool negrito = false;       // Paragrafo, Linha
    Qt::Alignment alinhamento = Qt::AlignLeft;
    RichDocument rico;          // Rico
    QList<QImage> imagens;      // Fotos: two pictures (null: none)
    QStringList legendas;       // Fotos
    QStringList celulas;        // Linha
    QList<double> larguras;     // Linha, report pixels
    bool novaPagina = false;    // starts a new page
    // Campo: the columns of its row (0: the page's own) and the lines its
    // value takes at least; Linha: the colour of each cell (invalid: black).
    double larguraRotulo = 0, esquerdaValor = 0, larguraValor = 0;
    int linhas = 1;
    QList<QColor> cores;
};

// One section of the document: its member report's name, its blocks, and
// whether it goes on below the previous section.
struct PaginaDocumento {
    QString nome;
    QList<BlocoDocumento> blocos;
    bool continua = false;
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    bool moldura = true; // page header and footer (not the cover)
};

class TFrmImpr_Documentacao : public TQRFrm_Documento {
    Q_OBJECT
public:
    TFrmImpr_Documentacao();
    ~TFrmImpr_Documentacao() override;

    CompositeReport* QRCompositeReport1;
    ClientDataSet* CdsDoc;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCNAESecundario;
    ClientDataSet* CdsResp;
    ClientDataSet* CdsTopicos;
    ClientDataSet* CdsAmbCargos;
    ClientDataSet* CdsRiscos;
    ClientDataSet* CdsListas;
    ClientDataSet* CdsEquipUtilizados;
    ClientDataSet* CdsPontosAvaliacao;
    ClientDataSet* CdsAcoesMetas;
    ClientDataSet* CdsMonExames;
    ClientDataSet* CdsFuncionarios;

    // --- The form's own tabs ---
    QTabWidget* PgcDocumentacao;
    QWidget* TbsPPRA;
    QWidget* TbsLTCAT;
    QWidget* TbsPCMSO;
    QLineEdit* EdID_Empresa;
    QLineEdit* EdID_MapRisco;
    QLineEdit* EdID_Cliente;
    QLineEdit* EdID_AreaAtuacao;
    QButtonGroup* RgpRevisao;        // 0 "Sim", 1 "Não"
    QButtonGroup* RgptpLevFatRiscos; // 0 environments and positions, 1 GHE
    // Each document's option boxes, in fOpcoesDocumentacao's order.
    QList<QCheckBox*> Opcoes[3];
    QCheckBox* CkbPontAvaliacao;
    QCheckBox* CkbEquipUtilizadosPPRA;
    QCheckBox* CkbCargoPPRA;
    QCheckBox* CkbCargoLTCAT;
    QPushButton* BtnImprPPRAPersonalizado;
    QPushButton* BtnImprLTCATPersonalizado;
    QPushButton* BtnImprPCMSOPersonalizado;

    // Generate the document from the tabs' values and preview it.
    void BtnImprPPRAPersonalizadoClick();
    void BtnImprLTCATPersonalizadoClick();
    void BtnImprPCMSOPersonalizadoClick();
    // "Cargo" (PPRA) only while the survey is by environment and position.
    void RgptpLevFatRiscosClick();
    // With "Pontos de Avaliação" the equipment's page is always included.
    void CkbPontAvaliacaoClick();
    // The parameters the tabs hold for document p.
    OpcoesDocumentacao fOpcoesTela(ProgramaDocumento p) const;

    // After loading: the sections that print, the contents and the font.
    const QList<PaginaDocumento>& Paginas() const { return m_paginas; }
    const IndiceDocumento& Indice() const { return m_indice; }
    QString Fonte() const { return m_fonte; }

protected:
    void FormClose() override;

private:
    void QRCompositeReport1AddReports(CompositeReport& c);
    void pMontaAbas();
    QWidget* fAba(ProgramaDocumento p, QPushButton*& Botao);
    void pGera(ProgramaDocumento p);
    void pCarrega();
    void pMonta();
    void pRubrica(int iID_Preferido);
    Report* fRelatorio(const PaginaDocumento& p, int i);

    struct Impressao;
    OpcoesDocumentacao m_opcoes;
    QList<PaginaDocumento> m_paginas;
    IndiceDocumento m_indice;
    QString m_fonte, m_endereco, m_contato;
    QImage m_logoPrestador, m_logoCliente, m_rubrica;
    QList<Report*> m_relatorios;
    std::unique_ptr<Impressao> m_impressao;
};

} // namespace vemo::packs

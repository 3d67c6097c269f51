/*
 * Runs the contract invoicing screen, which has two states told apart by the caption of
 * BtnPesquisa: filters open, or a list loaded and the filters locked. pPesquisa fills
 * CdsCli_Cobrancas from the server, and both the statements and the invoicing take their rows from
 * it. BtnSal_PDFClick hands the chosen rows to fSaidaDemonstrativos, while BtnFaturarClick sends
 * the whole list as one batch and then puts that batch's result in the grid. pNovaPesquisa closes
 * the data sets and opens the filters again. The same grid shows the three data sets in turn, so
 * each step that changes what is shown also sets its data source.
 */
#include "UFatContratos.h"

#include "UDemoFinanceiro.h"
#include "UFaturamentoRegras.h"

#include "core/UAplicacao.h"
#include "core/UCabecalhoImpressao.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UPrintSetup.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/report/Printers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

// Reads a column by row index instead of from the current record. A column the server did not send
// gives a null value, which callers turn into 0, an empty text or a null date.
QVariant campo(const ClientDataSet* Cds, int iLinha, const char* sCampo)
{
    const Field* f = Cds->FindField(QString::fromLatin1(sCampo));
    return f ? Cds->valueAt(iLinha, f->Index()) : QVariant();
}

void soNumeros(QLineEdit* e)
{
    // Accepts up to nine digits or commas, and also an empty box so that a filter can be cleared.
    // The edit is the validator's parent and deletes it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]{0,9}")), e));
}

} // namespace

TFrmFatContratos::TFrmFatContratos(QWidget* parent) : TFrmFaturamento(parent)
{
    setObjectName(QStringLiteral("FrmFatContratos"));
    SetCaption(QStringLiteral("Faturamento de Contratos"));
    auto* raiz = new QVBoxLayout(this);
    LbModFatContratos = fCriaCabecalho(raiz, "LbModFatContratos", QStringLiteral("Faturamento de Contratos"));

    auto* g = new QGridLayout;
    // Puts the label in row 0 and the box in row 1 of the same column, naming the label "Lb" plus
    // the box's name.
    auto combo = [this, g](const char* nome, const char* rotulo, const QStringList& itens, int coluna) {
        g->addWidget(MakeLabel(this, (QByteArray("Lb") + nome).constData(), QString::fromUtf8(rotulo)), 0, coluna);
        auto* c = MakeNamed<QComboBox>(this, nome);
        c->addItems(itens);
        g->addWidget(c, 1, coluna);
        return c;
    };
    // The code works with the positions of the items, not their texts: position 1 of this box
    // means invoices, and kPorPeriodo is a position in the next one. Reordering the lists would
    // change what is searched and invoiced.
    CmbFatura = combo("CmbFatura", "Fatura", fItensFaturaContratos(), 0);
    CmbPeriodicidade = combo("CmbPeriodicidade", "Periodicidade da Cobrança", fItensPeriodicidade(), 1);
    CmbPorDia = combo("CmbPorDia", "Por Dia de", fItensPorDia(), 2);
    LbInicial = MakeLabel(this, "LbInicial", QString());
    LbFinal = MakeLabel(this, "LbFinal", QString());
    g->addWidget(LbInicial, 0, 3);
    g->addWidget(LbFinal, 0, 4);
    // pPesquisa finds the box to focus by its object name, so the names given here must match
    // those that fFiltroFatContratos answers in "foco".
    EdDiaInicial = MakeNamed<QLineEdit>(this, "EdDiaInicial");
    EdDiaFinal = MakeNamed<QLineEdit>(this, "EdDiaFinal");
    DtpInicio = MakeNamed<QDateEdit>(this, "DtpInicio");
    DtpFinal = MakeNamed<QDateEdit>(this, "DtpFinal");
    for (QDateEdit* d : {DtpInicio, DtpFinal})
        d->setCalendarPopup(true);
    // The day boxes and the date boxes share the same grid cells; pPeriodicidade shows one pair
    // and hides the other, so they do not overlap.
    g->addWidget(EdDiaInicial, 1, 3);
    g->addWidget(DtpInicio, 1, 3);
    g->addWidget(EdDiaFinal, 1, 4);
    g->addWidget(DtpFinal, 1, 4);
    LbDias = MakeLabel(this, "LbDias", QStringLiteral("Dias para Vencimento"));
    EdDias = MakeNamed<QLineEdit>(this, "EdDias");
    g->addWidget(LbDias, 0, 5);
    g->addWidget(EdDias, 1, 5);
    g->addWidget(MakeLabel(this, "LbCliente", QStringLiteral("Cliente")), 0, 6);
    LbPesquisar = MakeLabel(this, "LbPesquisar", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    g->addWidget(LbPesquisar, 0, 7);
    EdCod_Cliente = MakeNamed<QLineEdit>(this, "EdCod_Cliente");
    EdNome_Cliente = MakeNamed<QLineEdit>(this, "EdNome_Cliente");
    EdNome_Cliente->setReadOnly(true);
    pHabEdit(EdNome_Cliente, false);
    g->addWidget(EdCod_Cliente, 1, 6);
    g->addWidget(EdNome_Cliente, 1, 7);
    for (QLineEdit* e : {EdDiaInicial, EdDiaFinal, EdDias, EdCod_Cliente})
        soNumeros(e);
    BtnPesquisa = MakeButton(this, "BtnPesquisa", QStringLiteral("Pesquisa"));
    g->addWidget(BtnPesquisa, 1, 8);
    g->setColumnStretch(7, 1);
    raiz->addLayout(g);

    auto* meio = new QHBoxLayout;
    DBGridCli = MakeNamed<DBGrid>(this, "DBGridCli");
    DBGridCli->SetReadOnly(true);
    // The marks serve the statements only; see BtnSal_PDFClick for how they combine with the
    // current row.
    DBGridCli->SetMultiSelect(true);
    meio->addWidget(DBGridCli, 1);
    PnlDemonstrativo = MakeNamed<QWidget>(this, "PnlDemonstrativo");
    auto* pd = new QHBoxLayout(PnlDemonstrativo);
    pd->setContentsMargins(0, 0, 0, 0);
    LbDemonstrativo = MakeLabel(PnlDemonstrativo, "LbDemonstrativo", QStringLiteral("<a href=\"#\">&lt;&lt;</a>"));
    LbDemonstrativo->setToolTip(QStringLiteral("Demonstrativo Financeiro"));
    LbDemonstrativo->setAlignment(Qt::AlignTop);
    pd->addWidget(LbDemonstrativo);
    PnlBotoesDemo = MakeNamed<QWidget>(PnlDemonstrativo, "PnlBotoesDemo");
    auto* pb = new QVBoxLayout(PnlBotoesDemo);
    pb->addWidget(MakeLabel(PnlBotoesDemo, "LbTituloDemo", QStringLiteral("Demonstrativo Financeiro")));
    BtnSal_Imprimir = MakeButton(PnlBotoesDemo, "BtnSal_Imprimir", QStringLiteral("Imprimir"));
    BtnSal_PDF = MakeButton(PnlBotoesDemo, "BtnSal_PDF", QStringLiteral("Salvar em PDF"));
    BtnSal_Email = MakeButton(PnlBotoesDemo, "BtnSal_Email", QStringLiteral("Enviar por E-mail"));
    for (QPushButton* b : {BtnSal_Imprimir, BtnSal_PDF, BtnSal_Email})
        pb->addWidget(b);
    pb->addStretch(1);
    PnlBotoesDemo->setFixedWidth(240);
    pd->addWidget(PnlBotoesDemo);
    meio->addWidget(PnlDemonstrativo);
    raiz->addLayout(meio, 1);
    Barra = fCriaBarraFatura(this, raiz);

    CdsCli_Cobrancas = fCriaCds("CdsCli_Cobrancas");
    CdsNFs = fCriaCds("CdsNFs");
    CdsPed_Pesquisa = fCriaCds("CdsPed_Pesquisa");

    // "activated" comes from a choice by the user and not from setCurrentIndex, so code that sets
    // these boxes must call pPeriodicidade itself, as FormShow does.
    connect(CmbPeriodicidade, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pPeriodicidade(); }); });
    connect(CmbPorDia, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pPeriodicidade(); }); });
    connect(BtnPesquisa, &QPushButton::clicked, this, [this] { Guard([this] { BtnPesquisaClick(); }); });
    connect(EdCod_Cliente, &QLineEdit::editingFinished, this, [this] { Guard([this] { EdCod_ClienteExit(); }); });
    connect(LbPesquisar, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesquisarClick(); }); });
    connect(LbDemonstrativo, &QLabel::linkActivated, this,
            [this] { Guard([this] { pPainelDemo(true, !PnlBotoesDemo->isVisible()); }); });
    connect(Barra.BtnFaturar, &QPushButton::clicked, this, [this] { Guard([this] { BtnFaturarClick(); }); });
    connect(Barra.BtnRemover, &QPushButton::clicked, this, [this] {
        Guard([this] {
            pRemoveLinhasFatura(CdsCli_Cobrancas, DBGridCli, Barra, "");
            Barra.LbTotal->setVisible(false);
            // With the last row gone there is nothing to make a statement of, so the panel goes
            // too.
            if (CdsCli_Cobrancas->RecordCount() == 0)
                pPainelDemo(false, false);
        });
    });
    // The position in this array is the output code that BtnSal_PDFClick receives: 0 prints, 1
    // saves PDF, 2 mails. The order must stay in step with it.
    const QPushButton* botoes[] = {BtnSal_Imprimir, BtnSal_PDF, BtnSal_Email};
    for (int i = 0; i < 3; ++i)
        connect(botoes[i], &QPushButton::clicked, this, [this, i] { Guard([this, i] { BtnSal_PDFClick(i); }); });
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFrmFatContratos::~TFrmFatContratos() = default;

void TFrmFatContratos::FormShow()
{
    CursorEspera espera;
    // The value kept here goes into the filter of the searches made afterwards, so it has to be
    // set before the first one.
    m_hoje = fMostraEmpresa();
    EdDias->setText(QStringLiteral("7"));
    CmbFatura->setCurrentIndex(1);
    CmbPeriodicidade->setCurrentIndex(0);
    CmbPorDia->setCurrentIndex(0);
    // Has to follow the three setCurrentIndex calls, as it reads the boxes to decide which fields
    // and captions to show.
    pPeriodicidade();
    pPainelDemo(false, false);
    EdDiaInicial->setFocus();
}

void TFrmFatContratos::FormClose()
{
    CdsCli_Cobrancas->Close();
    CdsNFs->Close();
    CdsPed_Pesquisa->Close();
}

void TFrmFatContratos::pPeriodicidade()
{
    // The days to due date belong to the by-period charge alone; BtnFaturarClick sends 0 for the
    // other choices, which is why the box is hidden with them.
    const bool periodo = CmbPeriodicidade->currentIndex() == kPorPeriodo;
    for (QWidget* w : {static_cast<QWidget*>(DtpInicio), static_cast<QWidget*>(DtpFinal), static_cast<QWidget*>(EdDias),
                       static_cast<QWidget*>(LbDias)})
        w->setVisible(periodo);
    EdDiaInicial->setVisible(!periodo);
    EdDiaFinal->setVisible(!periodo);
    // The caption test keeps this box locked while a list is on screen.
    CmbPorDia->setEnabled(!periodo && BtnPesquisa->text() == QStringLiteral("Pesquisa"));
    // Both captions are read by position, so the answer must hold at least two texts.
    const QStringList legendas = fLegendasFiltroContratos(CmbPeriodicidade->currentIndex(), CmbPorDia->currentIndex());
    LbInicial->setText(legendas[0]);
    LbFinal->setText(legendas[1]);
}

void TFrmFatContratos::pHabFiltros(bool bHab)
{
    for (QWidget* w : {static_cast<QWidget*>(CmbFatura), static_cast<QWidget*>(CmbPeriodicidade),
                       static_cast<QWidget*>(CmbPorDia), static_cast<QWidget*>(DtpInicio),
                       static_cast<QWidget*>(DtpFinal), static_cast<QWidget*>(EdDiaInicial),
                       static_cast<QWidget*>(EdDiaFinal), static_cast<QWidget*>(EdCod_Cliente),
                       static_cast<QWidget*>(EdDias), static_cast<QWidget*>(LbPesquisar)})
        w->setEnabled(bHab);
    // The loop has just enabled this box along with the rest; a by-period charge has no use for
    // it, so the correction must come after the loop.
    if (bHab)
        CmbPorDia->setEnabled(CmbPeriodicidade->currentIndex() != kPorPeriodo);
}

// bVisivel shows the strip with its link, and bExpandido the buttons beside it. The link's arrows
// tell which way the next click goes: "<<" opens the buttons, ">>" folds them away.
void TFrmFatContratos::pPainelDemo(bool bVisivel, bool bExpandido)
{
    PnlDemonstrativo->setVisible(bVisivel);
    PnlBotoesDemo->setVisible(bExpandido);
    LbDemonstrativo->setText(bExpandido ? QStringLiteral("<a href=\"#\">&gt;&gt;</a>")
                                        : QStringLiteral("<a href=\"#\">&lt;&lt;</a>"));
}

void TFrmFatContratos::BtnPesquisaClick()
{
    // The caption is the state itself. It is compared here and in pPeriodicidade and set in
    // pPesquisa and pNovaPesquisa, so a change of wording must be made in all four.
    if (BtnPesquisa->text() == QStringLiteral("Pesquisa"))
        pPesquisa();
    else
        pNovaPesquisa();
}

void TFrmFatContratos::pPesquisa()
{
    // The client counts only with both code and name filled. Otherwise 0 is passed, so an id left
    // in m_idCliente by an earlier lookup does not narrow the search.
    const bool cliente = !EdCod_Cliente->text().trimmed().isEmpty() && !EdNome_Cliente->text().trimmed().isEmpty();
    const FiltroFaturamento f = fFiltroFatContratos(
        CmbFatura->currentIndex(), CmbPeriodicidade->currentIndex(), CmbPorDia->currentIndex(), cliente ? m_idCliente : 0,
        EdDiaInicial->text(), EdDiaFinal->text(), DtpInicio->date(), DtpFinal->date(), m_hoje, EdDias->text());
    // A refused filter ends the search here, before the server is called and before the filters
    // are locked. The focus is set first, so the user comes back from the message to the box to
    // correct.
    if (!f.erro.isEmpty()) {
        if (QWidget* w = findChild<QWidget*>(f.foco))
            w->setFocus();
        MsgBoxAbort(f.erro);
    }
    {
        CursorEspera espera;
        CdsCli_Cobrancas->Close();
        // The periodicity goes as the box's position here, whereas the invoicing and the
        // statements send the value that fMesesPeriodicidade makes of it.
        CdsCli_Cobrancas->SetData(TDMComercialClient(DM1->SQLConn)
                                      .fPesq_CliCobrancas(f.filtro, IdEmpresa(), f.dataInicial, f.dataFinal,
                                                          qint16(CmbPeriodicidade->currentIndex()))
                                      .decode());
    }
    ClientDataSet* c = CdsCli_Cobrancas;
    const QList<std::pair<const char*, QString>> titulos = {
        {"Nome_Cliente", QStringLiteral("Cliente")},       {"Nome_Local", QStringLiteral("Local")},
        {"Tipo_Cliente", QStringLiteral("Tipo")},          {"Cod_Cliente", QStringLiteral("Código")},
        {"Dta_Inicio", QStringLiteral("Início Cobrança")}, {"Dta_Cobranca", QStringLiteral("Data Cobrança")},
        {"Nro_Docto", QStringLiteral("Nº do CNPJ")},       {"Email", QStringLiteral("E-mail")},
        {"Fone1", QStringLiteral("Telefone")}};
    for (const auto& [nome, titulo] : titulos)
        if (Field* x = c->FindField(QString::fromLatin1(nome)))
            x->SetDisplayLabel(titulo);
    // Hidden, not removed: the ids and the kind of company are still read by name when the batch
    // and the statements are built, and Email_Copia when they are mailed.
    for (const char* nome : {"Fantasia", "Email_Copia", "ID_Cliente", "ID_Local", "Tipo_Empresa"})
        if (Field* x = c->FindField(QString::fromLatin1(nome)))
            x->SetVisible(false);
    // The "0" part of the mask says that the punctuation is not in the data: 12345678000190 is
    // shown as 12.345.678/0001-90.
    if (Field* x = c->FindField(QStringLiteral("Nro_Docto")))
        x->SetEditMask(QStringLiteral("99.999.999/9999-99;0; "));
    if (Field* x = c->FindField(QStringLiteral("Fone1")))
        x->SetEditMask(QStringLiteral("(99)9999-9999;0; "));
    DBGridCli->setDataSource(new DataSource(c, DBGridCli));
    Barra.LbQtde->setText(QStringLiteral("Quantidade: %1").arg(c->RecordCount()));
    // An empty answer still moves the screen to the "Nova Pesquisa" state, but with the invoicing
    // and removal buttons off and the statement panel hidden.
    Barra.BtnFaturar->setEnabled(c->RecordCount() > 0);
    Barra.BtnRemover->setEnabled(Barra.BtnFaturar->isEnabled());
    pPainelDemo(Barra.BtnFaturar->isEnabled(), false);
    BtnPesquisa->setText(QStringLiteral("Nova Pesquisa"));
    pHabFiltros(false);
}

void TFrmFatContratos::pNovaPesquisa()
{
    CdsCli_Cobrancas->Close();
    // After an invoicing the grid shows the batch's invoices or orders, whose data sets are closed
    // below, so it is put back on the client list first.
    DBGridCli->setDataSource(new DataSource(CdsCli_Cobrancas, DBGridCli));
    Barra.LbQtde->setText(QStringLiteral("Quantidade: 0"));
    for (QLabel* l : {Barra.LbTotal, Barra.LbTotalLiquido, Barra.LbLote})
        l->setVisible(false);
    CdsPed_Pesquisa->Close();
    CdsNFs->Close();
    Barra.BtnFaturar->setEnabled(false);
    Barra.BtnRemover->setEnabled(false);
    pPainelDemo(false, false);
    BtnPesquisa->setText(QStringLiteral("Pesquisa"));
    // The filters are unlocked with their contents untouched, so the last search can be adjusted
    // and repeated.
    pHabFiltros(true);
}

void TFrmFatContratos::EdCod_ClienteExit()
{
    // Both ways of choosing a client, typing the code and the search link, use the same search
    // name and the same m_idCliente, the id that pPesquisa sends.
    pSaiCodigoCliente(EdCod_Cliente, EdNome_Cliente, QStringLiteral("ClientesOuParceiros"), m_idCliente);
}

void TFrmFatContratos::LbPesquisarClick()
{
    pPesquisaCliente(EdCod_Cliente, EdNome_Cliente, QStringLiteral("ClientesOuParceiros"), true, m_idCliente);
}

void TFrmFatContratos::BtnFaturarClick()
{
    // A refusal leaves through Abort before anything is sent, with the list as it was.
    if (!Confirma(QStringLiteral("ATENÇÂO: O demostrativo financeiro deve ser gerado antes de faturar. Deseja realmente "
                                 "prosseguir e faturar o(s) contrato(s)?")))
        Abort();
    // Decides two things: whether the products are checked before the batch goes out, and which
    // result is fetched afterwards.
    const bool notas = CmbFatura->currentIndex() == 1;
    if (notas)
        pProdutosSemCodServico();
    // Every listed row, marked or not.
    DataPacket lote;
    // The values of each row are added by position, so the order of these fields and that of the
    // push_back below must change together.
    lote.fields = {FieldDef{QStringLiteral("ID_Cliente"), FieldType::Integer},
                   FieldDef{QStringLiteral("ID_Local"), FieldType::Integer},
                   FieldDef{QStringLiteral("Dta_Inicio"), FieldType::DateTime},
                   FieldDef{QStringLiteral("Dta_Cobranca"), FieldType::DateTime},
                   FieldDef{QStringLiteral("Tipo_Cliente"), FieldType::SmallInt}};
    const ClientDataSet* c = CdsCli_Cobrancas;
    // A null date stays null in the batch instead of becoming an invalid date; for the others only
    // the date part is passed on.
    auto dataHora = [](const QVariant& v) {
        return v.isNull() ? QVariant() : QVariant(makeDateTime(v.toDate()));
    };
    for (int i = 0; i < c->RecordCount(); ++i)
        lote.rows.push_back({campo(c, i, "ID_Cliente"), campo(c, i, "ID_Local"), dataHora(campo(c, i, "Dta_Inicio")),
                             dataHora(campo(c, i, "Dta_Cobranca")),
                             QVariant(fTipoClienteLote(campo(c, i, "Tipo_Cliente").toString()))});
    const bool periodo = CmbPeriodicidade->currentIndex() == kPorPeriodo;
    int iLote = 0;
    {
        CursorEspera espera;
        // The days to due date count only for a by-period charge, and an empty box gives 0. The
        // call answers the number of the new batch, or zero or less when it was refused.
        iLote = TDMComercialClient(DM1->SQLConn)
                    .fFaturarContratos(IdEmpresa(), IdUsuario(),
                                       WirePacket::of(lote), qint16(periodo ? EdDias->text().toInt() : 0),
                                       fMesesPeriodicidade(CmbPeriodicidade->currentIndex()));
    }
    // Both buttons go off whatever the answer, so the same list cannot be sent a second time by
    // another click; a new search turns them on again.
    Barra.BtnRemover->setEnabled(false);
    Barra.BtnFaturar->setEnabled(false);
    pPainelDemo(false, false);
    Barra.LbLote->setText(fTextoLote(iLote));
    Barra.LbLote->setVisible(true);
    // The refusal value is itself the reason: fMsgLoteRecusado chooses the message from it.
    if (iLote <= 0) {
        // Nothing was invoiced: no zero totals, the list stays for another try.
        MsgBox(fMsgLoteRecusado(iLote));
        return;
    }
    Params filtro;
    filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, IdEmpresa());
    filtro.add(QStringLiteral("ID_LoteFatura"), FieldType::Integer, iLote);
    Currency total, liquido;
    // One filter, the company and the batch number, serves both queries; the second argument picks
    // the result, 1 for invoices and 2 for the other kind.
    if (!notas) {
        CdsPed_Pesquisa->Close();
        CdsPed_Pesquisa->SetData(TDMComercialClient(DM1->SQLConn).fPesq_LoteFatura(filtro, 2).decode());
        DBGridCli->setDataSource(new DataSource(CdsPed_Pesquisa, DBGridCli));
        // Only one amount is summed for this result, so the net total shown equals the gross one.
        total = liquido = fSomaCampo(CdsPed_Pesquisa, "Vlr_Total");
        Barra.LbQtde->setText(QStringLiteral("Quantidade: %1").arg(CdsPed_Pesquisa->RecordCount()));
    } else {
        CdsNFs->Close();
        CdsNFs->SetData(TDMComercialClient(DM1->SQLConn).fPesq_LoteFatura(filtro, 1).decode());
        CdsNFs->SetTag(iLote);
        pTitulosNFs(CdsNFs);
        DBGridCli->setDataSource(new DataSource(CdsNFs, DBGridCli));
        total = fSomaCampo(CdsNFs, "Vlr_Total");
        liquido = fSomaCampo(CdsNFs, "Vlr_Liquido");
        Barra.LbQtde->setText(QStringLiteral("Quantidade: %1").arg(CdsNFs->RecordCount()));
        // Closed only after the grid has moved to the invoices. From then on BtnSal_PDFClick finds
        // no active list and returns at once.
        CdsCli_Cobrancas->Close();
    }
    Barra.LbTotal->setText(fTextoTotal(QStringLiteral("Total: "), total));
    Barra.LbTotalLiquido->setText(fTextoTotal(QStringLiteral("Total Líquido: "), liquido));
    Barra.LbTotal->setVisible(true);
    Barra.LbTotalLiquido->setVisible(true);
}

void TFrmFatContratos::BtnSal_PDFClick(int iSaida)
{
    using namespace commercial;
    const ClientDataSet* c = CdsCli_Cobrancas;
    // The current-row choice further down relies on this: with no record there would be no valid
    // row index to take.
    if (!c->Active() || c->IsEmpty())
        return;
    const SaidaDemonstrativo saida =
        iSaida == 0 ? SaidaDemonstrativo::Imprimir : iSaida == 1 ? SaidaDemonstrativo::Pdf : SaidaDemonstrativo::Email;
    OpcoesDemonstrativo opcoes;
    opcoes.iID_Empresa = IdEmpresa();
    opcoes.sNomeEmpresa = DM1->CdsEmpConn->FieldByName(QStringLiteral("Nome"))->AsString();
    opcoes.Logo = fLogoEmpresaLogada();
    opcoes.iPeriodicidade = fMesesPeriodicidade(CmbPeriodicidade->currentIndex());
    opcoes.sPastaPrograma = fPastaPrograma();
    // Declared outside the block below because the options keep only its address, which must stay
    // valid until fSaidaDemonstrativos returns.
    QPrinter impressora;
    if (saida == SaidaDemonstrativo::Imprimir) {
        // Only printing asks for a printer, and closing the dialog without OK stops before any
        // statement is generated.
        TFrmPrintSetup escolha(this);
        if (ShowModal(&escolha) != mrOk)
            Abort();
        SelectPrinter(impressora);
        opcoes.Impressora = &impressora;
    }
    // The marked rows when the current one is among them, else the current row.
    QList<int> escolhidas;
    // With rows 2 and 5 marked and the cursor on 5, both are output; with the cursor on 7, only
    // row 7 is. A click on an unmarked row therefore wins over older marks.
    const QList<Bookmark> marcadas = DBGridCli->SelectedBookmarks();
    if (!marcadas.isEmpty() && marcadas.contains(CdsCli_Cobrancas->GetBookmark())) {
        // A mark may outlive its row, for instance after a removal from the list, so those no
        // longer valid are skipped.
        for (Bookmark b : marcadas)
            if (CdsCli_Cobrancas->BookmarkValid(b))
                escolhidas << CdsCli_Cobrancas->RowOfBookmark(b);
    } else {
        // RecNo counts from 1 and the row indexes from 0: record 5 is index 4.
        escolhidas << CdsCli_Cobrancas->RecNo() - 1;
    }
    QList<LinhaDemonstrativo> linhas;
    // Each row is copied into a plain structure, so the output does not depend on the data set or
    // its current record. An empty e-mail passes through here and makes a mail run only save that
    // statement.
    for (int i : escolhidas) {
        LinhaDemonstrativo l;
        l.iID_Cliente = campo(c, i, "ID_Cliente").toInt();
        l.iID_Local = campo(c, i, "ID_Local").toInt();
        l.iTipo_Empresa = campo(c, i, "Tipo_Empresa").toInt();
        l.dDta_Inicio = campo(c, i, "Dta_Inicio").toDate();
        l.dDta_Cobranca = campo(c, i, "Dta_Cobranca").toDate();
        l.sTipo_Cliente = campo(c, i, "Tipo_Cliente").toString();
        l.sNome_Cliente = campo(c, i, "Nome_Cliente").toString();
        l.sNro_Docto = campo(c, i, "Nro_Docto").toString();
        l.sEmail = campo(c, i, "Email").toString();
        l.sEmail_Copia = campo(c, i, "Email_Copia").toString();
        linhas << l;
    }
    // Returns when the whole run is over; failures of single rows come back inside the result, so
    // one message can report them together.
    const ResultadoDemonstrativos r = fSaidaDemonstrativos(DM1->SQLConn, linhas, opcoes, saida);
    const QString msg = fMensagemDemonstrativos(r, saida);
    if (!msg.isEmpty())
        MsgBox(msg);
}

} // namespace vemo

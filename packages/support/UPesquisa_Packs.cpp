/*
 * Runs a modal search window over a dataset passed in by the caller. fPesquisar prepares the form,
 * fills two parallel combo boxes from the searchable fields and shows the window. Each search
 * makes sure the provider holds the right query, binds the typed text as Pesq_Valor and reopens
 * the dataset. Field and kind shape the query itself while the text is only a parameter, so
 * m_tipoMontado remembers the kind last built. Confirming leaves the dataset on the chosen row and
 * can copy the selected rows into DM1->CdsTmp.
 */
#include "UPesquisa_Packs.h"


#include "core/UUtilitarios.h"

#include "UDM_Packs.h"
#include "UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo::packs {

namespace {

const QString kSomentePesquisa = QStringLiteral("Não é possível efetuar esta operação. Somente pesquisa.");

template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Auto-default is off because in a dialog Enter could otherwise press such a button; here Enter in
// the search text has to reach pesquisa() through returnPressed.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named<QPushButton>(parent, name);
    b->setText(caption);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmPesquisa::TFrmPesquisa(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmPesquisa"));
    SetCaption(QStringLiteral("Pesquisa"));

    LbPesquisa = named<QLabel>(this, "LbPesquisa");
    LbPesquisa->setText(QStringLiteral("Digite o que você gostaria de pesquisar"));
    CmbDisplayLabel = named<QComboBox>(this, "CmbDisplayLabel");
    CmbCampos = named<QComboBox>(this, "CmbCampos");
    CmbCampos->setVisible(false);
    CmbTipoPesquisa = named<QComboBox>(this, "CmbTipoPesquisa");
    // The item order must follow TipoPesquisa, since the combo's index is passed on as the match
    // kind: index 2, "Exata", is tpExata.
    CmbTipoPesquisa->addItems({QStringLiteral("Pelas Iniciais"), QStringLiteral("Em qualquer parte do texto"),
                               QStringLiteral("Exata")});
    for (QComboBox* c : {CmbDisplayLabel, CmbCampos, CmbTipoPesquisa})
        pIgnoraDigitacao(c);
    EdTextoPesquisa = named<QLineEdit>(this, "EdTextoPesquisa");
    BtnPesquisa = button(this, "BtnPesquisa", QStringLiteral("Pesquisa"));
    BtnPesquisa->setVisible(false);
    BtnIncluir = button(this, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnEditar = button(this, "BtnEditar", QStringLiteral("&Editar"));
    BtnExcluir = button(this, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnOk = button(this, "BtnOk", QStringLiteral("Confirmar"));
    BtnCancelar = button(this, "BtnCancelar", QStringLiteral("Cancelar"));
    DsPesquisa = new DataSource(this);
    DsPesquisa->setObjectName(QStringLiteral("DsPesquisa"));
    DBGridPesquisa = named<DBGrid>(this, "DBGridPesquisa");
    DBGridPesquisa->setDataSource(DsPesquisa);
    LbQtdeRegistros = named<QLabel>(this, "LbQtdeRegistros");
    LbQtdeRegistros->setText(QStringLiteral("0 Registro(s)"));

    auto* busca = new QHBoxLayout;
    busca->addWidget(CmbDisplayLabel);
    busca->addWidget(CmbTipoPesquisa);
    busca->addWidget(EdTextoPesquisa, 1);
    busca->addWidget(BtnPesquisa);
    auto* botoes = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(BtnIncluir), static_cast<QWidget*>(BtnEditar),
                       static_cast<QWidget*>(BtnExcluir)})
        botoes->addWidget(w);
    botoes->addWidget(LbQtdeRegistros, 1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbPesquisa);
    layout->addLayout(busca);
    layout->addWidget(DBGridPesquisa, 1);
    layout->addLayout(botoes);
    resize(640, 420);

    ConnectGuarded(BtnPesquisa, &QPushButton::clicked, this, [this] { pesquisa(); });
    ConnectGuarded(EdTextoPesquisa, &QLineEdit::returnPressed, this, [this] { pesquisa(); });
    // activated fires for the user's choices only, so the setCurrentIndex in fPesquisar does not
    // run campoMudou.
    ConnectGuarded(CmbDisplayLabel, &QComboBox::activated, this, [this] { campoMudou(); });
    for (QPushButton* b : {BtnIncluir, BtnEditar, BtnExcluir})
        ConnectGuarded(b, &QPushButton::clicked, this, [this] { incluir(); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { confirma(); });
    ConnectGuarded(DBGridPesquisa, &DBGrid::dblClicked, this, [this] { confirma(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

ClientDataSet* TFrmPesquisa::dataSet() const
{
    return DsPesquisa->DataSet();
}

void TFrmPesquisa::pSetPesquisaFrm()
{
    montaPesquisa(CmbTipoPesquisa->currentIndex());
}

void TFrmPesquisa::montaPesquisa(int iTipoPesquisa)
{
    ClientDataSet* cds = dataSet();
    cds->Close();
    // Reset before the build, so that if the build throws, no kind counts as built and the next
    // pesquisa() tries again.
    m_tipoMontado = -1;
    // The label's index picks the field name, so CmbCampos must hold its items in the same order
    // as CmbDisplayLabel.
    if (Tag(this) == 24 && DM1)
        fSetPesquisaConexao(DM1->SQLConn, 24, CmbCampos->itemText(CmbDisplayLabel->currentIndex()), iTipoPesquisa,
                            Filtro);
    m_tipoMontado = iTipoPesquisa;
    // Has to follow the build: pesquisa() looks for Pesq_Valor among the parameters of the search
    // just set.
    cds->FetchParams();
}

// Edit and delete need both rows and an enabled BtnIncluir. A closed or absent dataset counts as 0
// rows.
void TFrmPesquisa::pHabBtnsManPesquisa()
{
    ClientDataSet* cds = dataSet();
    const bool comLinhas = cds && cds->Active() && !cds->IsEmpty();
    BtnEditar->setEnabled(BtnIncluir->isEnabled() && comLinhas);
    BtnExcluir->setEnabled(BtnEditar->isEnabled());
    const int linhas = cds && cds->Active() ? cds->RecordCount() : 0;
    LbQtdeRegistros->setText(QString::number(linhas) + QStringLiteral(" Registro(s)"));
}

void TFrmPesquisa::pesquisa()
{
    CursorEspera espera;
    if (EdTextoPesquisa->text().isEmpty()) {
        EdTextoPesquisa->setFocus();
        MsgBoxAbort(QStringLiteral("Digite o que deseja pesquisar."));
    }
    // "*" lists every row: the empty beginning of any text.
    const bool todos = EdTextoPesquisa->text().trimmed() == QLatin1String("*");
    // With "Exata" (2) selected and built, typing "*" gives tipo 0, so the search is rebuilt as 0;
    // the next ordinary text gives 2 again and rebuilds once more.
    const int tipo = todos ? int(tpIniciais) : CmbTipoPesquisa->currentIndex();
    // The kind is part of the search the server built: another kind
    // rebuilds it.
    if (CmbDisplayLabel->currentIndex() >= 0 && tipo != m_tipoMontado)
        montaPesquisa(tipo);
    ClientDataSet* cds = dataSet();
    // Needed even when montaPesquisa did not run: a repeat search of the same kind finds the
    // dataset still open from the last one.
    cds->Close();
    if (Param* valor = cds->params().FindParam(QStringLiteral("Pesq_Valor")))
        valor->value = todos ? QString() : EdTextoPesquisa->text();
    cds->Open();
    pHabBtnsManPesquisa();
}

void TFrmPesquisa::campoMudou()
{
    // Rebuilt at once because m_tipoMontado records the kind and not the field; otherwise
    // pesquisa() would see an unchanged kind and go on searching the previous field.
    pSetPesquisaFrm();
    const QString rotulo = CmbDisplayLabel->currentText();
    QHeaderView* cabecalho = DBGridPesquisa->horizontalHeader();
    for (int logico = 0; logico < cabecalho->count(); ++logico) {
        if (Field* f = DBGridPesquisa->ColumnField(logico); f && f->DisplayLabel() == rotulo) {
            // moveSection expects visual positions, which differ from logical ones after a move.
            // Bringing logical 2 to the front of 0, 1, 2 gives 2, 0, 1, so logical 1 then sits at
            // visual 2.
            cabecalho->moveSection(cabecalho->visualIndex(logico), 0);
            break;
        }
    }
    EdTextoPesquisa->clear();
    pHabBtnsManPesquisa();
}

void TFrmPesquisa::incluir()
{
    // The trailing asterisk is the mark fPesquisar puts in the caption when iIncluir is 0;
    // changing that ending would switch this check off.
    if (windowTitle().endsWith(QLatin1Char('*')))
        MsgBoxAbort(kSomentePesquisa);
    pHabBtnsManPesquisa();
}

void TFrmPesquisa::confirma()
{
    ClientDataSet* cds = dataSet();
    if (cds->IsEditing())
        cds->Post();
    if (!cds->Active() || cds->IsEmpty())
        return;
    const Bookmark atual = cds->GetBookmark();
    // In multiple selection the current row counts as chosen even if it was not marked, provided
    // the focus is outside the grid, for instance on BtnOk.
    if (Tag(DBGridPesquisa) == 1 && !DBGridPesquisa->hasFocus() && !DBGridPesquisa->IsSelected(atual)) {
        const QModelIndex linha = DBGridPesquisa->model()->index(cds->RowOfBookmark(atual), 0);
        DBGridPesquisa->selectionModel()->select(linha, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (Tag(DBGridPesquisa) == 1 && DBGridPesquisa->IsSelected(atual) && DM1) {
        ClientDataSet* tmp = DM1->CdsTmp;
        tmp->Close();
        tmp->ClearFields();
        // CdsTmp is rebuilt with the source's fields in the source's order; AppendRecord below
        // depends on that, as its values carry no names.
        tmp->FieldDefs().clear();
        for (const auto& f : cds->Fields())
            tmp->FieldDefs().append(f->Def());
        tmp->CreateDataSet();
        QList<Bookmark> linhas = DBGridPesquisa->SelectedBookmarks();
        if (linhas.isEmpty())
            linhas << atual;
        for (Bookmark b : linhas) {
            cds->GotoBookmark(b);
            QVariantList valores;
            for (const auto& f : cds->Fields())
                valores << f->Value();
            tmp->AppendRecord(valores);
        }
        // Reading the rows moved the cursor, and the dataset must end on the row the user
        // confirmed.
        cds->GotoBookmark(atual);
    }
    done(mrOk);
}

int fPesquisar(qint16 iModulo, ClientDataSet* CdsPesquisa, const FiltroPesquisa& Filtro, const QString& sCampoPadrao,
               const QString& sCaption, qint16 iIncluir, qint16 iReadOnly, qint16 iSelecaoUnica)
{
    std::unique_ptr<TFrmPesquisa> frm;
    {
        CursorEspera espera;
        frm = std::make_unique<TFrmPesquisa>();
        // The Tag, the filter and the dataset must be in place before pSetPesquisaFrm below,
        // because montaPesquisa reads all three.
        SetTag(frm.get(), iModulo);
        frm->Filtro = Filtro;
        frm->DsPesquisa->SetDataSet(CdsPesquisa);
        frm->CmbDisplayLabel->clear();
        frm->CmbCampos->clear();
        frm->DBGridPesquisa->SetReadOnly(iReadOnly != 0);
        if (iSelecaoUnica == 0) {
            frm->DBGridPesquisa->SetMultiSelect(true);
            SetTag(frm->DBGridPesquisa, 1);
        }
        QStringList colunas;
        for (const auto& f : CdsPesquisa->Fields()) {
            if (f->Tag() == 1) {
                frm->CmbDisplayLabel->addItem(f->DisplayLabel());
                frm->CmbCampos->addItem(f->FieldName());
            }
            if (f->Visible())
                colunas << f->FieldName();
        }
        frm->DBGridPesquisa->SetColumns(colunas);
        if (frm->CmbDisplayLabel->count() > 0) {
            // findText gives -1 for an unknown default field, and qMax turns that into 0, the
            // first searchable field.
            frm->CmbDisplayLabel->setCurrentIndex(qMax(0, frm->CmbDisplayLabel->findText(sCampoPadrao, Qt::MatchExactly)));
            frm->pSetPesquisaFrm();
        }
        frm->pHabBtnsManPesquisa();
        if (iIncluir != 0) {
            frm->SetCaption(QStringLiteral("Pesquisa - ") + sCaption);
        } else {
            frm->BtnIncluir->setEnabled(false);
            frm->SetCaption(QStringLiteral("Pesquisa - ") + sCaption + QStringLiteral(" (Somente Pesquisa)*"));
        }
    }
    return ShowModal(frm.get());
}

} // namespace vemo::packs

#include "moc_UPesquisa_Packs.cpp"

/*
 * Asks for a person's document number before a new registration and looks for somebody already
 * stored under it. The form's Tag picks a row of kTipos, and FormShow turns that row into the
 * title, the permitted document kinds and the rule for an empty number. Confirming, by button or
 * by Enter, runs pConfirma, which searches into CdsPessoa, lets pConfirmaPapel ask or refuse, and
 * then copies the rows into the dataset of that kind of person. The Tag of CdsPessoa carries the
 * number of rows found between these steps and stays readable after the dialog closes. The form's
 * Tag must therefore be set before the form is shown.
 */
#include "UCadValidaNovo.h"

#include "MainWindowState.h"
#include "UCamposModulos.h"
#include "UConversoes.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UFuncoesForm.h"
#include "UUtilitarios.h"
#include "UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

// The values are also the button ids given in the constructor and the indexes used with
// GboxTipoPessoa, so the order here and the order of the captions there must change together.
enum TipoDocumento { tdCPF = 0, tdCNPJ = 1, tdCAEPF = 2 };

// What each kind of person fixes: the title, the role column tested, the
// words of the question, the receiving dataset, the document kind (CPF only)
// and whether the document may be left empty (the employee decides at show).
struct Tipo {
    // Compared with the form's Tag by fTipo.
    int tag;
    const char* titulo;
    // Read only by the default case of pConfirmaPapel; prospects and employees name their columns
    // there directly.
    const char* papel;
    // Completes the sentence "Deseja realmente incluir como ", so it carries its own question
    // mark.
    const char* palavras;
    // A pointer to member, resolved against DM1 at the moment of use, so this constant table needs
    // no data module to exist when it is initialised.
    ClientDataSet* TDM1::*destino;
    bool soCPF;
    bool opcional;
};

// One row per tag, since fTipo stops at the first match. The vnProspect row, for example, ends in
// false, true: the document kinds stay selectable and the number may be left empty.
const Tipo kTipos[] = {
    {vnEmpresa, "Incluindo nova Empresa Unidade", "Empresa", "Empresa Unidade?", &TDM1::CdsEmpresas, false, false},
    {vnParceiro, "Incluindo novo Parceiro", "Parceiro", "Parceiro?", &TDM1::CdsParceiros, false, false},
    {vnContato, "Incluindo novo Contato", "Contato", "Contato?", &TDM1::CdsContatos, true, true},
    {vnFornecedor, "Incluindo novo Fornecedor", "Fornecedor", "Fornecedor?", &TDM1::CdsFornecedores, false, false},
    {vnProfissional, "Incluindo novo Profissional Técnico", "Profissional", "Profissional Técnico?",
     &TDM1::CdsProfissionais, true, true},
    {vnProspect, "Incluindo novo Prospect", "Prospect", "Prospect?", &TDM1::CdsProspects, false, true},
    {vnCliente, "Incluindo novo Cliente", "Cliente", "cliente?", &TDM1::CdsClientes, false, false},
    {vnFuncionario, "Incluindo novo Funcionário", "Funcionario", "funcionário?", &TDM1::CdsFuncionarios, true, false},
    {vnCliParceiro, "Incluindo novo Cliente de Parceiro", "Cli_Parceiro", "cliente de parceiro?",
     &TDM1::CdsPar_Clientes, false, false},
    {vnUsuario, "Incluindo novo Usuário", "Usuario", "usuário?", &TDM1::CdsUsuarios, true, true},
};

const Tipo* fTipo(int tag)
{
    for (const Tipo& t : kTipos) {
        if (t.tag == tag)
            return &t;
    }
    return nullptr;
}

// A column that is absent and a dataset that is closed both read as 0, which the role tests take
// as "does not have this role" and the configuration test as "not set".
int fValor(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && ds->Active() ? f->AsInteger() : 0;
}

} // namespace

// The alias keeps the names unambiguous when pPesquisa joins other tables: a list of ID_Pessoa and
// Nome would give "P.ID_Pessoa, P.Nome". Statements using the result must call the Pessoas table
// P.
QString fColunasPessoa()
{
    QStringList colunas = fCamposPessoa();
    for (QString& c : colunas)
        c.prepend(QStringLiteral("P."));
    return colunas.join(QStringLiteral(", "));
}

TFrmCadValidaNovo::TFrmCadValidaNovo(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadValidaNovo"));
    SetCaption(QStringLiteral("Incluindo nova Empresa Unidade"));

    GboxTipoPessoa = new QGroupBox(QStringLiteral("Tipo de Pessoa"), this);
    GboxTipoPessoa->setObjectName(QStringLiteral("GboxTipoPessoa"));
    auto* grupo = new QButtonGroup(GboxTipoPessoa);
    auto* tipos = new QVBoxLayout(GboxTipoPessoa);
    const char* itens[] = {"CPF - Pessoa Física", "CNPJ - Pessoa Jurídica",
                           "CAEPF - Cadastro de Atividades da Pessoa Física"};
    for (int i = 0; i < 3; ++i) {
        auto* botao = new QRadioButton(QString::fromUtf8(itens[i]), GboxTipoPessoa);
        grupo->addButton(botao, i);
        tipos->addWidget(botao);
    }
    // Only the starting choice; FormShow replaces it with CPF for the kinds that accept nothing
    // else.
    SetItemIndex(GboxTipoPessoa, tdCNPJ);

    LbNroDocto = new QLabel(this);
    LbNroDocto->setObjectName(QStringLiteral("LbNroDocto"));
    MaskEdNro_Docto = new MaskEdit(this);
    MaskEdNro_Docto->setObjectName(QStringLiteral("MaskEdNro_Docto"));
    LbCEP = new QLabel(QStringLiteral("CEP"), this);
    LbCEP->setObjectName(QStringLiteral("LbCEP"));
    MaskEdCEP = new MaskEdit(this);
    MaskEdCEP->setObjectName(QStringLiteral("MaskEdCEP"));
    MaskEdCEP->SetEditMask(QStringLiteral("99999-999;0; "));
    // Five digits, the hyphen and three digits make the 9 characters of the mask.
    MaskEdCEP->setMaxLength(9);
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Qt makes the buttons of a dialog auto-default, so Enter could press one of them; here Enter
    // is handled by eventFilter instead.
    for (QPushButton* b : {BtnOk, BtnCancelar})
        b->setAutoDefault(false);
    CdsPessoa = new ClientDataSet(this);
    CdsPessoa->setObjectName(QStringLiteral("CdsPessoa"));

    auto* campos = new QGridLayout;
    campos->addWidget(LbNroDocto, 0, 0);
    campos->addWidget(LbCEP, 0, 1);
    campos->addWidget(MaskEdNro_Docto, 1, 0);
    campos->addWidget(MaskEdCEP, 1, 1);
    campos->setColumnStretch(0, 2);
    campos->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GboxTipoPessoa);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    setFixedWidth(420);

    ConnectGuarded(grupo, &QButtonGroup::idClicked, this, [this] { GboxTipoPessoaClick(); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(BtnOk); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { BtnOkClick(BtnCancelar); });
    MaskEdNro_Docto->installEventFilter(this);
    MaskEdCEP->installEventFilter(this);
}

ClientDataSet* TFrmCadValidaNovo::fDataSetDestino() const
{
    const Tipo* t = fTipo(Tag(this));
    if (!t || !DM1)
        return nullptr;
    // A prospect found from the commercial desk as well: the prospect register
    // edits the prospects' dataset.
    return DM1->*t->destino;
}

// Applies the row of the current Tag. A Tag without a row keeps the caption from the constructor
// and the present values of m_soCPF and m_docOpcional.
void TFrmCadValidaNovo::FormShow()
{
    CursorEspera espera;
    const Tipo* t = fTipo(Tag(this));
    if (t) {
        SetCaption(QString::fromUtf8(t->titulo));
        m_soCPF = t->soCPF;
        m_docOpcional = t->opcional;
        if (t->tag == vnFuncionario) {
            // The employee context marker: above 1 for a partner's client;
            // else the installation decides whether the CPF may be left out.
            const Field* marcador = DM1->CdsClientes->FindField(QStringLiteral("Funcionario"));
            // Replaces the value from the table. The marker is the Tag of the field object, not
            // the column's value, so no client row is needed: a Tag of 2 makes the CPF optional at
            // once, while with a Tag of 1 NroCPF_Obrig must be above 0.
            m_docOpcional = (marcador && marcador->Tag() > 1) || fValor(DM1->CdsCfgConn, "NroCPF_Obrig") > 0;
        }
    }
    if (m_soCPF) {
        SetItemIndex(GboxTipoPessoa, tdCPF);
        GboxTipoPessoa->setEnabled(false);
    }
    // Called directly because idClicked comes from a click, not from a selection made in code;
    // without it the label would have no text and the number no mask on first showing.
    GboxTipoPessoaClick();
}

void TFrmCadValidaNovo::GboxTipoPessoaClick()
{
    // Changing the kind discards the number typed, so digits entered for one mask are not carried
    // into another.
    MaskEdNro_Docto->clear();
    switch (fItemIndex(GboxTipoPessoa)) {
    case tdCPF:
        LbNroDocto->setText(QStringLiteral("Número CPF"));
        MaskEdNro_Docto->SetEditMask(QStringLiteral("999.999.999-99;0; "));
        break;
    case tdCNPJ:
        LbNroDocto->setText(QStringLiteral("Número CNPJ"));
        MaskEdNro_Docto->SetEditMask(fMascaraCNPJ());
        break;
    default:
        LbNroDocto->setText(QStringLiteral("Número do CAEPF"));
        // CAEPF has no mask, and pConfirma calls no check for it, so the trimmed text goes to the
        // search as typed.
        MaskEdNro_Docto->SetEditMask(QString());
        break;
    }
    MaskEdNro_Docto->setMaxLength(18);
    MaskEdNro_Docto->SetText(QString());
    // Typing starts at the first digit, wherever the focus came from (an
    // emptied mask leaves the cursor after its last position, where nothing
    // typed is taken).
    MaskEdNro_Docto->setCursorPosition(0);
}

void TFrmCadValidaNovo::BtnOkClick(QPushButton* Sender)
{
    if (Sender == BtnCancelar) {
        done(mrCancel);
        return;
    }
    pConfirma();
}

// Closes the dialog with mrOk in three cases: an optional number left empty, nobody found, or a
// person accepted. The caller tells them apart by the Tag of CdsPessoa, which is above 0 only in
// the last. A stop on the way leaves the dialog open.
void TFrmCadValidaNovo::pConfirma()
{
    // Each confirmation counts afresh: a number cleared after an earlier
    // search leaves nothing found.
    CdsPessoa->SetTag(0);
    const QString documento = MaskEdNro_Docto->Text().trimmed();
    if (documento.isEmpty()) {
        if (!m_docOpcional) {
            MaskEdNro_Docto->setFocus();
            MsgBoxAbort(QStringLiteral("Obrigatório o preenchemento do ") + LbNroDocto->text());
        }
        done(mrOk);
        return;
    }
    const int tipoDocumento = fItemIndex(GboxTipoPessoa);
    if (tipoDocumento == tdCPF)
        fValidaCPF(documento);
    else if (tipoDocumento == tdCNPJ)
        fValidaCNPJ(documento);

    // The result is emptied and closed also when a question stops the
    // confirmation; the number found stays in its Tag.
    const auto fecha = qScopeGuard([this] {
        // The count is read before the dataset is emptied and written back last, so it outlives
        // the rows.
        const int encontrados = CdsPessoa->Tag();
        if (CdsPessoa->Active())
            CdsPessoa->EmptyDataSet();
        CdsPessoa->Close();
        CdsPessoa->SetTag(encontrados);
    });
    pPesquisa(documento);
    if (CdsPessoa->Tag() > 0) {
        // Returns only when the inclusion may go on. A refusal leaves pConfirma here, before the
        // destination is closed, so its earlier contents remain.
        pConfirmaPapel();
        ClientDataSet* destino = fDataSetDestino();
        destino->Close();
        pCamposModulo(destino);
        // Has to happen inside this function, because the guard empties CdsPessoa on the way out.
        destino->SetData(CdsPessoa->Data());
    }
    done(mrOk);
}

// Fills CdsPessoa and leaves the row count in its Tag. Users go through their own search, so the
// statement built below, with its NroDocto_Obrig condition, does not apply to them.
void TFrmCadValidaNovo::pPesquisa(const QString& sDocumento)
{
    CursorEspera espera;
    const int tipo = Tag(this);
    if (tipo == vnUsuario) {
        pExecPesq_UsuarioCPF(CdsPessoa, sDocumento);
    } else {
        QString sql = QStringLiteral("SELECT ") + fColunasPessoa();
        if (tipo == vnProspect || tipo == vnCliente) {
            // The outer joins keep a person who has no Cli_Ad or contract row, with these three
            // columns null. The count is of joined rows, so one person with two Cli_Ad rows counts
            // as 2.
            sql += QStringLiteral(", CAd.Atendimento, CAd.Bloqueado, CC.Status AS Status_CC FROM Pessoas P"
                                  " LEFT OUTER JOIN Cli_Ad CAd ON CAd.ID_Cliente = P.ID_Pessoa"
                                  " LEFT OUTER JOIN Cli_Contratos CC ON CC.ID_Contrato = CAd.ID_Contrato");
        } else {
            sql += QStringLiteral(" FROM Pessoas P");
        }
        sql += QStringLiteral(" WHERE P.Nro_Docto = ") + QuotedStr(sDocumento)
               + QStringLiteral(" AND P.NroDocto_Obrig = 0");
        pRetornaDataSetServer(CdsPessoa, sql);
    }
    // Places the cursor on the row that pConfirmaPapel judges.
    CdsPessoa->First();
    CdsPessoa->SetTag(CdsPessoa->RecordCount());
}

// The question (or refusal) for a person found, judged by the first row.
void TFrmCadValidaNovo::pConfirmaPapel()
{
    const Tipo* t = fTipo(Tag(this));
    if (!t)
        return;
    const QString legenda = LbNroDocto->text();
    const QString jaCadastrado = legenda + QStringLiteral(" já está cadastrado no seu sistema. Deseja realmente incluir como ");
    // Answering no leaves through Abort, so the code after a call to this runs only on a yes.
    auto pergunta = [&](const QString& palavras) {
        if (!Confirma(jaCadastrado + palavras))
            Abort();
    };
    switch (t->tag) {
    case vnProspect:
        // Being a client is tested first and refuses outright. With Cliente 0, a Prospect of 0
        // brings the question and a Prospect of 1 passes silently.
        if (fValor(CdsPessoa, "Cliente") > 0) {
            MsgBoxAbort(legenda + QStringLiteral(" já está cadastrado como Cliente. Não há necessidade de cadastrá-lo "
                                                 "como Prospect."));
        }
        if (fValor(CdsPessoa, "Prospect") == 0)
            pergunta(QString::fromUtf8(t->palavras));
        break;
    case vnFuncionario:
        if (fValor(CdsPessoa, "Funcionario") > 0) {
            // Someone who is already an employee gets the list of other clients instead of the
            // general question; declining it aborts.
            if (fFuncionarioNoutrosClientes(fValor(CdsPessoa, "ID_Pessoa")))
                break;
            Abort();
        }
        pergunta(QString::fromUtf8(t->palavras));
        break;
    default:
        // A person who already has the role passes without a question.
        if (fValor(CdsPessoa, t->papel) == 0)
            pergunta(QString::fromUtf8(t->palavras));
        break;
    }
}

// An employee already kept: lists the other clients where the person is an
// active employee and asks whether to go on (true) or not; nothing listed
// goes on without a question.
bool TFrmCadValidaNovo::fFuncionarioNoutrosClientes(int iID_Pessoa)
{
    ClientDataSet* tmp = DM1->CdsTmp;
    bool prossegue = true;
    try {
        pRetornaDataSetServer(
            tmp, QStringLiteral("SELECT C.ID_Pessoa, C.Nome AS Nome_Cliente, CF.Status FROM Cli_Funcionarios CF"
                                " INNER JOIN Pessoas C ON C.ID_Pessoa = CF.ID_Cliente WHERE CF.ID_Cliente <> ")
                     + QString::number(mainWindowState().LbPesquisarPor.Tag) + QStringLiteral(" AND CF.ID_Funcionario = ")
                     + QString::number(iID_Pessoa) + QStringLiteral(" AND CF.Status = 0 ORDER BY Nome_Cliente"));
        if (!tmp->IsEmpty()) {
            QString texto = QStringLiteral("Este CPF já consta no cadastrado na(s) seguinte(s) empresa(s):\n\n");
            for (tmp->First(); !tmp->Eof(); tmp->Next())
                texto += QStringLiteral("- ") + tmp->FieldByName(QStringLiteral("Nome_Cliente"))->AsString() + u'\n';
            texto += QStringLiteral("\nDeseja prosseguir com o cadastro?");
            prossegue = Confirma(texto);
        }
    } catch (...) {
        // CdsTmp belongs to DM1 and not to this form, so it is closed on the failure path too
        // before the exception continues.
        pFechaCDSTmp(tmp);
        throw;
    }
    pFechaCDSTmp(tmp);
    return prossegue;
}

bool TFrmCadValidaNovo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != MaskEdNro_Docto && watched != MaskEdCEP))
        return FormBase::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        // Qt does not support exceptions leaving an event handler, and pConfirma can be stopped
        // midway, hence the Guard. Returning true consumes the key, so the dialog does not act on
        // Enter a second time.
        Guard([this] { pConfirma(); });
        return true;
    }
    // Keys that produce no text, such as the arrows, skip this test and reach the edit as usual.
    if (watched == MaskEdCEP && !tecla->text().isEmpty()) {
        // Digits, letters, backspace and Ctrl+V; every other character is dropped.
        const QChar c = tecla->text().at(0);
        const bool aceito = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                            || c == QChar(8) || c == QChar(22) || tecla->matches(QKeySequence::Paste);
        if (!aceito)
            return true;
    }
    return FormBase::eventFilter(watched, event);
}

} // namespace vemo

#include "moc_UCadValidaNovo.cpp"

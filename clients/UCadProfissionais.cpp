/*
 * Builds and runs the record form of a professional: council registrations, scanned signature,
 * training responsibility with its occupation code, and address. The constructor creates the
 * controls and files them by column name in two maps, Profissoes for the boxes that drive rules
 * and CamposProfissao for the controls those rules open or close. On show, pRegistroMostrado loads
 * the current list choices, then sets captions and enabling from the datasets; later clicks run
 * the same two methods again. In the flag columns 0 means ticked, so a missing value is read as 1.
 * Before saving, pAntesConfirmar checks what a training responsible must supply.
 */
#include "UCadProfissionais.h"

#include "core/UControlesCadastro.h"
#include "core/UControlesPessoa.h"
#include "core/UEscolheArquivo.h"

#include "UControleCBO.h"
#include "UPessoaFisicaRegras.h"

#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>

namespace vemo {

namespace {

// The row of a detail, put in edit (a person without one gets it).
ClientDataSet* fEditaLinha(ClientDataSet* Cds, void (*pPadroes)(ClientDataSet*))
{
    // An edit or insert under way is kept as it is, so defaults are not written over values
    // already entered.
    if (Cds->IsEditing())
        return Cds;
    if (Cds->IsEmpty()) {
        Cds->Append();
        // Null pPadroes is accepted: the new row then starts without defaults.
        if (pPadroes)
            pPadroes(Cds);
    } else {
        Cds->Edit();
    }
    // The dataset passed in is given back, so that a caller can go straight on to FieldByName.
    return Cds;
}

// One council registration: a box and a number field, with a UF list where the council has one.
// The strings are dataset column names and also the map keys and the tails of the control names.
struct Registro {
    // Flag column of the box, matched against fProfissoes to find the box's text; a flag without a
    // match there would get its number field but no box.
    const char* flag;
    const char* nro;
    // Caption of the number field, holding accented text, hence read with fromUtf8 while the
    // column names use fromLatin1.
    const char* rotulo;
    // Null when the registration has no UF column; the constructor then creates no list for it.
    const char* uf;
};

// The order matters: the constructor moves to a new block on reaching Eng_Seguranca and
// Tecnologo_Seg, and the entries after each of these follow it downwards.
const Registro kRegistros[] = {
    {"Medico", "Nro_CRM", "Número CRM", "UF_CRM"},
    {"Eng_Seguranca", "Nro_CREASeg", "Número CREA", "UF_CREASeg"},
    {"Eng_Ambiental", "Nro_CREAAmb", "Número CREA", "UF_CREAAmb"},
    {"Tec_Seguranca", "Nro_SSST", "SSST MTE", "UF_SSST"},
    {"Tecnologo_Seg", "Nro_CRQ", "Número CRQ", nullptr},
    {"Fonoaudiologo", "Nro_CRFa", "Número CRFa", "UF_CRFa"},
    {"Ergonomista", "Nro_CREFITO", "Número CREFITO", nullptr},
    {"Bombeiro", "Nro_CNBC", "Número CNBC", "UF_CNBC"},
    {"Enf_Trabalho", "Nro_COREN", "COREN", "UF_COREN"},
};

// Joins a prefix and a column into a control name, "DBEd" and "Nro_CRM" giving "DBEdNro_CRM". The
// result must outlive its constData(): used inside a call's arguments, the temporary lives until
// that call ends.
QByteArray nome(const char* prefixo, const char* campo)
{
    return QByteArray(prefixo) + campo;
}

} // namespace

// The settings dataset and its data source come first, because the controls below are bound to
// DsProf_Cfg as they are created. Captions and enabling that depend on a record are left to
// pRegistroMostrado.
TFrmCadProfissionais::TFrmCadProfissionais(QWidget* parent)
    : TFrmCadPessoaFisica(117, "Profissional", DM1->DMProfissionais, parent)
{
    setObjectName(QStringLiteral("FrmCadProfissionais"));
    SetCaption(QStringLiteral("Vemo® q5 - Profissionais"));
    CdsProf_Cfg = fSatelite("CdsProf_Cfg", "DspProf_Cfg");
    DsProf_Cfg = new DataSource(CdsProf_Cfg, this);
    // Registers the settings row as a detail of the person, tied by ID_Profissional.
    AdicionaDetalhe(CdsProf_Cfg, QStringLiteral("ID_Profissional"));

    PaginaCadastro dados(PanelDados, GradeDados);
    pCriaIdentificacao(dados, 0, QStringLiteral("Número do NIT"));
    DBCkbindTreiCapProf = dados.caixa("DBCkbindTreiCapProf",
                                      QStringLiteral("Profissional Responsável por Treinamento e Capacitação"),
                                      DsPess_Fisica, "indTreiCapProf", 2, 2, 2);
    CdsPaises = new ClientDataSet(this);
    CdsPaises->setObjectName(QStringLiteral("CdsPaises"));
    CmbPais = dados.campo<DBLookupComboBox>("LbPais", QStringLiteral("Nacionalidade (País)"), "CmbPais",
                                            DsPess_Fisica, "Cod_Pais", 3, 0, 2);
    CmbPais->SetListDataSet(CdsPaises);
    CmbPais->SetKeyField(QStringLiteral("Cod_Pais"));
    CmbPais->SetListField(QStringLiteral("Dsc_Pais"));
    pListaEscolha(CmbPais, [this] {
        // pRegistroMostrado leaves at most the current country here, so a count of 0 or 1 means
        // the full list has not been fetched. Once it has, further drop-downs reuse it until
        // another record is shown.
        if (CdsPaises->RecordCount() <= 1)
            pRetornaDataSetServer(CdsPaises, QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises"
                                                            " ORDER BY Descricao"));
    });
    // The mark beside the country is shown by pRegrasProfissao for a training responsible.
    LbPaisObrigatorio = dados.rotulo("LbPaisObrigatorio", QStringLiteral("*"), 3, 2);
    PgcProfissional = dados.controle<QTabWidget>("PgcProfissional", 4, 0, 4);

    // --- Registro Conselho de Classe ---
    PaginaCadastro registro(PgcProfissional, "TsRegistro", QStringLiteral("Registro Conselho de Classe"));
    TsRegistro = registro.widget();
    // The physician's row and its specialist registration on top; below
    // them the other councils in two blocks side by side, so that the page
    // keeps to the screen's height.
    int linha = 0;
    int coluna = 0;
    int ultimaLinha = 0;
    // Traced through: Medico takes row 0; Eng_Seguranca, Eng_Ambiental and Tec_Seguranca take rows
    // 2 to 4 on the left; Tecnologo_Seg to Enf_Trabalho take rows 2 to 6 on the right. Row 1 stays
    // free for the specialist registration.
    for (const Registro& r : kRegistros) {
        if (qstrcmp(r.flag, "Eng_Seguranca") == 0)
            linha = 2;
        if (qstrcmp(r.flag, "Tecnologo_Seg") == 0) {
            linha = 2;
            // The left side uses columns 0 to 4, the last by the coordinator box on row 1, so the
            // right block starts at 5.
            coluna = 5;
        }
        // Names are compared with qstrcmp, since comparing the pointers would compare addresses
        // and not text.
        for (const clients::Profissao& p : clients::fProfissoes()) {
            if (qstrcmp(p.flag, r.flag) == 0)
                Profissoes.insert(QString::fromLatin1(r.flag),
                                  registro.caixa(nome("DBCkb", r.flag).constData(), QString::fromUtf8(p.texto),
                                                 DsProf_Cfg, r.flag, linha, coluna));
        }
        CamposProfissao.insert(QString::fromLatin1(r.nro),
                               registro.campo<DBEdit>(nome("Lb", r.nro).constData(), QString::fromUtf8(r.rotulo),
                                                      nome("DBEd", r.nro).constData(), DsProf_Cfg, r.nro, linha,
                                                      coluna + 1));
        if (r.uf) {
            auto* uf = registro.campo<DBLookupComboBox>(nome("Lb", r.uf).constData(), QStringLiteral("UF"),
                                                        nome("Cmb", r.uf).constData(), DsProf_Cfg, r.uf, linha,
                                                        coluna + 2);
            pListaUF(uf);
            CamposProfissao.insert(QString::fromLatin1(r.uf), uf);
        }
        // The blocks differ in length, so the deepest row is kept: 6 here, which puts the
        // signature on row 7 below both.
        ultimaLinha = qMax(ultimaLinha, linha);
        ++linha;
    }
    linha = ultimaLinha + 1;
    // The loop created this caption without keeping it, so it is found by its object name;
    // pRotulos changes it, and renaming Nro_CREASeg in the table would leave it null.
    LbNro_CREASeg = TsRegistro->findChild<QLabel*>(QStringLiteral("LbNro_CREASeg"));
    CmbideOC = registro.campo<DBIndexComboBox>("LbideOC", QStringLiteral("Conselho"), "CmbideOC", DsProf_Cfg, "ideOC",
                                               0, 3);
    CmbideOC->SetOffset(1);
    CmbideOC->addItems(clients::fItensIdeOC());
    CamposProfissao.insert(QStringLiteral("ideOC"), CmbideOC);
    CmbideOCSeg = registro.campo<DBIndexComboBox>("LbideOCSeg", QStringLiteral("Conselho"), "CmbideOCSeg", DsProf_Cfg,
                                                  "ideOCSeg", 2, 3);
    CmbideOCSeg->SetOffset(1);
    CmbideOCSeg->addItems(clients::fItensIdeOCSeg());
    CamposProfissao.insert(QStringLiteral("ideOCSeg"), CmbideOCSeg);
    // activated is emitted for a choice by the user, not for a change made by the program, so
    // showing a record calls pRotulos itself.
    connect(CmbideOCSeg, &QComboBox::activated, this, [this] { pRotulos(); });

    CdsEspecialidades = new ClientDataSet(this);
    CdsEspecialidades->setObjectName(QStringLiteral("CdsEspecialidades"));
    CmbEspecialidade = registro.campo<DBLookupComboBox>("LbEspecialidade", QStringLiteral("Especialidade"),
                                                        "CmbEspecialidade", DsProf_Cfg, "ID_Especialidade", 1, 0, 2);
    CmbEspecialidade->SetListDataSet(CdsEspecialidades);
    CmbEspecialidade->SetKeyField(QStringLiteral("ID_Especialidade"));
    CmbEspecialidade->SetListField(QStringLiteral("Descricao"));
    pListaEscolha(CmbEspecialidade, [this] {
        // Same test as for the countries. The full list leaves out ID 2, while the query for the
        // current choice does not, so a record already holding 2 still shows its description.
        if (CdsEspecialidades->RecordCount() <= 1)
            pRetornaDataSetServer(CdsEspecialidades,
                                  QStringLiteral("SELECT CAST(ID_Especialidade AS SMALLINT) AS ID_Especialidade,"
                                                 " Descricao FROM Especialidades WHERE ID_Especialidade <> 2"
                                                 " ORDER BY Descricao"));
    });
    connect(CmbEspecialidade, &QComboBox::activated, this, [this] { pRotulos(); });
    CamposProfissao.insert(QStringLiteral("ID_Especialidade"), CmbEspecialidade);
    // Starts with the caption for no specialty; pRotulos replaces it and passes the same 0 when
    // the column is empty.
    LbMed_NroRegistro = registro.rotulo("LbMed_NroRegistro", clients::fRotuloRegistro(0), 1, 2);
    CamposProfissao.insert(QStringLiteral("Med_NroRegistro"),
                           registro.controle<DBEdit>("DBEdMed_NroRegistro", 1, 2));
    for (const char* campo : {"Med_NroRegistro"}) {
        // This field was created without a caption of its own, as pRotulos needs to change the
        // label, so it is bound to its column by hand. The cast relies on the entry just inserted
        // being a DBEdit.
        auto* e = static_cast<DBEdit*>(CamposProfissao.value(QString::fromLatin1(campo)));
        e->setDataSource(DsProf_Cfg);
        e->setDataField(QString::fromLatin1(campo));
    }
    auto* ufRegistro = registro.campo<DBLookupComboBox>("LbUF_NroRegistro", QStringLiteral("UF"), "CmbUF_NroRegistro",
                                                        DsProf_Cfg, "UF_NroRegistro", 1, 3);
    pListaUF(ufRegistro);
    CamposProfissao.insert(QStringLiteral("UF_NroRegistro"), ufRegistro);
    CamposProfissao.insert(QStringLiteral("Med_Coordenador"),
                           registro.caixa("DBCkbMed_Coordenador", QStringLiteral("Coordenador(a)"), DsProf_Cfg,
                                          "Med_Coordenador", 1, 4));
    // Filed with the professions although it is none, so that clicking it also runs
    // pRegrasProfissao.
    Profissoes.insert(QStringLiteral("Assinatura"),
                      registro.caixa("DBCkbAssinatura", QStringLiteral("Usar Assinatura Escaneada"), DsProf_Cfg,
                                     "Assinatura", linha, 0));
    ImgAssinatura = registro.controle<DBImage>("ImgAssinatura", linha, 1, 2);
    ImgAssinatura->setDataSource(DsProf_Cfg);
    ImgAssinatura->setDataField(QStringLiteral("Img_Assinatura"));
    ImgAssinatura->setFixedSize(276, 92);
    // A click gives the image the focus it needs to receive the Delete key handled in eventFilter;
    // the Tab key passes it by.
    ImgAssinatura->setFocusPolicy(Qt::ClickFocus);
    ImgAssinatura->installEventFilter(this);
    CamposProfissao.insert(QStringLiteral("Img_Assinatura"), ImgAssinatura);
    registro.controle<QLabel>("LbTamanho", linha, 3)->setText(QStringLiteral("Tamanho 276 x 92"));

    // Runs after the last insertion into Profissoes; a box added later would not be wired.
    for (auto it = Profissoes.begin(); it != Profissoes.end(); ++it) {
        // Copied for the lambda, because the iterator is gone when the click comes.
        const QString flag = it.key();
        connect(it.value(), &QCheckBox::clicked, this, [this, flag] {
            // A physician no longer is no coordinator either.
            if (flag == QStringLiteral("Medico") && CdsProf_Cfg->IsEditing()
                && CdsProf_Cfg->FieldByName(flag)->AsInteger() != 0)
                CdsProf_Cfg->FieldByName(QStringLiteral("Med_Coordenador"))->SetAsInteger(1);
            pRegrasProfissao();
        });
    }
    // This flag is a column of the person's row, not of the settings, so its box is outside
    // Profissoes and is wired separately.
    connect(DBCkbindTreiCapProf, &QCheckBox::clicked, this, [this] { pRegrasProfissao(); });

    // --- Formação do Profissional ---
    const clients::PaginaFormacao formacao = clients::fPaginaFormacao(
        PgcProfissional, "TsFormacao", DsPess_Obs, CdsPess_Fisica,
        [this] { return fEditaLinha(CdsPess_Fisica, clients::pPadroesPess_Fisica); }, this);
    // fPaginaFormacao built the page; its controls are kept here for the focus changes in
    // pAntesConfirmar, and its CBO object for pSaiCBO and pRegistroMostrado. The function given to
    // it puts the person's row in edit, creating it with defaults if there is none.
    TsFormacao = formacao.Pagina;
    EdCod_CBO = formacao.EdCod_CBO;
    LbNom_Ocup = formacao.LbNom_Ocup;
    LbPesquisarCBO = formacao.LbPesquisarCBO;
    DBMemoformProf = formacao.DBMemoformProf;
    m_cbo = formacao.CBO;

    // --- Endereço ---
    PaginaCadastro endereco(PgcProfissional, "TsEndereco", QStringLiteral("Endereço"));
    TsEndereco = endereco.widget();
    pCriaEndereco(endereco, 0);
    // Enter in the postal code or the municipality runs its lookup and keeps the focus there.
    pLigaEnterSaiEVolta({DBEdCep, DBEdCod_Municipio});
    pCriaContato(endereco, 3);
    // Shares the Pess_Obs row with DBMemoformProf: two memo columns of one record.
    DBMemoObs = endereco.campo<DBMemo>("LbObs", QStringLiteral("Observação"), "DBMemoObs", DsPess_Obs, "Obs", 5, 0, 4);
}

void TFrmCadProfissionais::pAbreDetalhes()
{
    // The defaults are the ones fEditaLinha uses for this dataset, so a settings row starts alike
    // whichever way it is created.
    pAbreSatelite(CdsProf_Cfg, clients::pPadroesProf_Cfg);
}

void TFrmCadProfissionais::pRegistroMostrado()
{
    // The base goes first, as the steps below read the datasets of the record being shown.
    TFrmCadPessoaFisica::pRegistroMostrado();
    // The lists hold the current choice until they are dropped down.
    pRetornaDataSetServer(CdsEspecialidades,
                          QStringLiteral("SELECT CAST(ID_Especialidade AS SMALLINT) AS ID_Especialidade, Descricao"
                                         " FROM Especialidades WHERE ID_Especialidade = %1")
                              .arg(fInteiroCampo(CdsProf_Cfg, "ID_Especialidade", -1)));
    // One row is enough to display the stored choice; an empty column gives -1 in the condition.
    // This also resets the count that makes the next drop-down fetch the full list.
    pRetornaDataSetServer(CdsPaises, QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises"
                                                    " WHERE Cod_Pais = %1")
                                         .arg(fInteiroCampo(CdsPess_Fisica, "Cod_Pais", -1)));
    pRotulos();
    pRegrasProfissao();
    m_cbo->pMostra();
}

// The defaults stand for an empty column: 0 for no specialty, and 1 for ideOCSeg, whose list is
// set with an offset of 1.
void TFrmCadProfissionais::pRotulos()
{
    LbMed_NroRegistro->setText(clients::fRotuloRegistro(fInteiroCampo(CdsProf_Cfg, "ID_Especialidade", 0)));
    LbNro_CREASeg->setText(clients::fRotuloNumeroSeg(fInteiroCampo(CdsProf_Cfg, "ideOCSeg", 1)));
}

// Asks fCamposHabilitados for the names of the open columns, giving it a reader for the flags,
// then applies the answer to each control in CamposProfissao. A control whose key is not in the
// set is closed, so keys must be spelled exactly as that function returns them.
void TFrmCadProfissionais::pRegrasProfissao()
{
    const QSet<QString> abertos = clients::fCamposHabilitados(
        [this](const QString& flag) { return fInteiroCampo(CdsProf_Cfg, flag.toLatin1().constData(), 1); });
    for (auto it = CamposProfissao.begin(); it != CamposProfissao.end(); ++it) {
        const bool aberto = abertos.contains(it.key());
        if (auto* e = qobject_cast<DBEdit*>(it.value()))
            pHabDBEdit(e, aberto);
        else
            it.value()->setEnabled(aberto);
    }
    // The loop has already disabled a closed image, which stops the mouse and Delete handling in
    // eventFilter; this adds the matching look.
    SetReadOnlyLook(ImgAssinatura, !abertos.contains(QStringLiteral("Img_Assinatura")));
    const bool responsavel = fInteiroCampo(CdsPess_Fisica, "indTreiCapProf", 1) == 0;
    // The index is looked up from the page, so inserting or moving tabs does not hide the wrong
    // one.
    PgcProfissional->setTabVisible(PgcProfissional->indexOf(TsFormacao), responsavel);
    LbPaisObrigatorio->setVisible(responsavel);
}

void TFrmCadProfissionais::pSaiCBO()
{
    m_cbo->pSai();
}

void TFrmCadProfissionais::pCarregaAssinatura(const QString& sArquivo)
{
    QImage imagem;
    // The file is decoded as BMP whatever its suffix. This is done before the row is put in edit,
    // so a refused file leaves the record unchanged; the decoded copy is just a test, and the
    // control loads the file itself.
    if (!imagem.load(sArquivo, "BMP")) {
        MsgBox(QStringLiteral("Arquivo com formato inválido!"));
        return;
    }
    fEditaLinha(CdsProf_Cfg, clients::pPadroesProf_Cfg);
    ImgAssinatura->LoadFromFile(sArquivo);
}

// Double-click on the signature picks a file and Delete clears it. Both return true so the event
// goes no further; other events, and those of a disabled image, go to the base.
bool TFrmCadProfissionais::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImgAssinatura && ImgAssinatura->isEnabled()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Guard([this] {
                const QString arquivo = fEscolheArquivo(this, QStringLiteral("Capturar Imagem"), QStringLiteral("Todos (*.bmp)"));
                // An empty name means that no file was chosen, and the stored image stays.
                if (!arquivo.isEmpty())
                    pCarregaAssinatura(arquivo);
            });
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            Guard([this] {
                // Clears the picture column and leaves the Assinatura flag as it is.
                fEditaLinha(CdsProf_Cfg, clients::pPadroesProf_Cfg)->FieldByName(QStringLiteral("Img_Assinatura"))->Clear();
            });
            return true;
        }
    }
    return TFrmCadPessoaFisica::eventFilter(watched, event);
}

void TFrmCadProfissionais::pAntesConfirmar()
{
    const bool responsavel = fInteiroCampo(CdsPess_Fisica, "indTreiCapProf", 1) == 0;
    // The memo is read when its dataset is open and has a row, stored or still being inserted;
    // otherwise the training text counts as empty.
    const QString formacao = CdsPess_Obs->Active() && (CdsPess_Obs->IsEditing() || !CdsPess_Obs->IsEmpty())
                                 ? CdsPess_Obs->FieldByName(QStringLiteral("formProf"))->AsString()
                                 : QString();
    const clients::RecusaFormacao r = clients::fValidaResponsavelTreinamento(
        responsavel, fInteiroCampo(CdsPess_Fisica, "ID_CBO", 0), formacao, fInteiroCampo(CdsPess_Fisica, "Cod_Pais", 0));
    // The refusal names the field to correct. The tab is brought forward before setFocus, since a
    // control on a hidden page cannot take the focus; the country is outside the tabs and needs no
    // switch.
    switch (r.foco) {
    case clients::FocoFormacao::Nenhum:
        return;
    case clients::FocoFormacao::CBO:
        PgcProfissional->setCurrentWidget(TsFormacao);
        EdCod_CBO->setFocus();
        break;
    case clients::FocoFormacao::Formacao:
        PgcProfissional->setCurrentWidget(TsFormacao);
        DBMemoformProf->setFocus();
        break;
    case clients::FocoFormacao::Pais:
        CmbPais->setFocus();
        break;
    }
    // Comes last so that the user is already at the field concerned when the message appears.
    MsgBoxAbort(r.mensagem);
}

} // namespace vemo

#include "moc_UCadProfissionais.cpp"

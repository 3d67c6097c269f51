/*
 * Edits one digitised document of an employee's record and builds the list of such documents.
 * fListaProntuario configures the general TListaDoctos_Anexo with callbacks for the right check,
 * the folder and the editor. The editor callback binds the data set it receives to a
 * TFrmPront_Anexo and shows it, and FormShow then prepares the row. A data set already in an
 * editing state at that moment is treated as a new document and gets its defaults; any other is
 * left unchanged.
 */
#include "UPront_Anexo.h"

#include "UWebCam.h"

#include "clients/UDoctos_Anexo.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vemo {

QString fPastaProntuario(int iID_Funcionario)
{
    // Appends a subfolder with a Windows separator: a photo folder F gives F\Prontuario_Anexo.
    return fPastaFotoFuncionario(iID_Funcionario) + QStringLiteral("\\Prontuario_Anexo");
}

namespace {

QLabel* rotuloObrigatorio(PaginaCadastro& p, const char* sNome, const QString& sTexto, int iLinha, int iColuna,
                          int iColunas = 1)
{
    // The red asterisk is only a mark; the field itself is made required in FormShow.
    QLabel* l = p.rotulo(sNome, sTexto + QStringLiteral(" <font color=\"red\">*</font>"), iLinha, iColuna, iColunas);
    l->setTextFormat(Qt::RichText);
    return l;
}

} // namespace

TFrmPront_Anexo::TFrmPront_Anexo(QWidget* parent)
    : TFrmLinhaCadastro("FrmPront_Anexo", QStringLiteral("Prontuário Digitalizado"), parent)
{
    // A second name for the source inherited from the base form, so the list's editor callback and
    // the controls below work on the same object.
    DsPront_Anexo = DsLinha;
    PaginaCadastro p(PanelDados, GradeDados);
    DBEdID_ProntAnexo = p.campo<DBEdit>("LbID_ProntAnexo", QStringLiteral("ID"), "DBEdID_ProntAnexo", DsPront_Anexo,
                                        "ID_ProntAnexo", 0, 0);
    DBEdID_Atendimento = p.campo<DBEdit>("LbID_Atendimento", QStringLiteral("Nº Atend."), "DBEdID_Atendimento",
                                         DsPront_Anexo, "ID_Atendimento", 0, 1);
    for (DBEdit* e : {DBEdID_ProntAnexo, DBEdID_Atendimento}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setMaximumWidth(100);
    }
    rotuloObrigatorio(p, "LbDescricao", QStringLiteral("Descrição"), 1, 0, 3);
    DBEdDescricao = p.controle<DBEdit>("DBEdDescricao", 1, 0, 3);
    DBEdDescricao->setDataSource(DsPront_Anexo);
    DBEdDescricao->setDataField(QStringLiteral("Descricao"));
    rotuloObrigatorio(p, "LbDta_Docto", QStringLiteral("Data"), 2, 0);
    DtpDta_Docto = p.controle<DBDataPicker>("DtpDta_Docto", 2, 0);
    DtpDta_Docto->setDataSource(DsPront_Anexo);
    DtpDta_Docto->setDataField(QStringLiteral("Dta_Docto"));
    DtpDta_Vigencia = p.campo<DBDataPicker>("LbDta_Vigencia", QStringLiteral("Data Vigência"), "DtpDta_Vigencia",
                                            DsPront_Anexo, "Dta_Vigencia", 2, 1);
    DBRgpTipo_Documento = p.controle<DBRadioGroup>("DBRgpTipo_Documento", 3, 0, 3);
    DBRgpTipo_Documento->setTitle(QStringLiteral("Tipo de Documento *"));
    // Values pair with the captions by position: the first item stores 1, the tenth 10. The
    // captions of fItensTipoProntuario have to keep their order, or rows already stored would show
    // another type.
    QStringList valores;
    for (int v = 1; v <= 10; ++v)
        valores << QString::number(v);
    DBRgpTipo_Documento->SetItems(fItensTipoProntuario(), valores);
    DBRgpTipo_Documento->SetColumns(2);
    DBRgpTipo_Documento->setDataSource(DsPront_Anexo);
    DBRgpTipo_Documento->setDataField(QStringLiteral("Tipo_Docto"));
    DBCkbApp_SESMT = p.caixa("DBCkbApp_SESMT", QStringLiteral("Não Exibir no Módulo Cliente"), DsPront_Anexo,
                             "App_SESMT", 4, 0, 3);
    DBCkbApp_SESMT->SetReversed(true);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(10, 1);
    resize(560, 380);
}

void TFrmPront_Anexo::FormShow()
{
    ClientDataSet* ds = Linha();
    // The accented labels need fromUtf8 to come out right; the column names are plain ASCII, for
    // which fromLatin1 is enough.
    for (const auto& [campo, rotulo] : {std::pair{"Descricao", "Descrição"}, std::pair{"Dta_Docto", "Data"},
                                        std::pair{"Tipo_Docto", "Tipo de Documento"}}) {
        Field* f = ds->FieldByName(QString::fromLatin1(campo));
        f->SetRequired(true);
        f->SetDisplayLabel(QString::fromUtf8(rotulo));
    }
    // An existing row arrives without being in edit: no defaults are written over it and the focus
    // goes to BtnOk. For a new row the data set must be in an editing state before the form shows.
    if (!ds->IsEditing()) {
        SetTag(this, 1);
        Painel.BtnOk->setFocus();
    } else {
        ds->FieldByName(QStringLiteral("App_SESMT"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    }
    pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    // Rows another function added keep their kind and date.
    const Field* origem = ds->FieldByName(QStringLiteral("Orig_Registro"));
    // Null counts as 0, so a row without an origin stays open. Origin 3, for example, locks the
    // type and the date but not the description.
    const bool livre = origem->IsNull() || origem->AsInteger() == 0;
    DBRgpTipo_Documento->setEnabled(livre);
    DtpDta_Docto->setEnabled(livre);
}

TListaDoctos_Anexo* fListaProntuario(QWidget* Pagina, std::function<int()> fCliente,
                                     std::function<int()> fFuncionario, std::function<void()> pAntes)
{
    // The callbacks are handed to the list and run later, so whatever fCliente, fFuncionario and
    // pAntes capture has to live as long as the list uses them.
    TListaDoctos_Anexo::Dono dono;
    dono.iTipo_Docto = 0;
    dono.fCliente = std::move(fCliente);
    dono.fRegistro = std::move(fFuncionario);
    dono.fPrefixo = [](int id) { return QString::number(id); };
    dono.pAntes = std::move(pAntes);
    // The employee's rows change under the edit right of the employee record.
    dono.pDireito = [](ClientDataSet&) { fPermissao(1, 160, 0, nivModulo, opAlterar, true, true); };
    dono.sProvedor = QStringLiteral("DspPront_Anexo");
    dono.Servidor = DM1->DMFuncionarios;
    dono.sChave = QStringLiteral("ID_ProntAnexo");
    dono.sRegistro = QStringLiteral("ID_Funcionario");
    dono.iLimiteMB = kLimiteProntuarioMB;
    dono.fPasta = [](int, int iFuncionario) { return fPastaProntuario(iFuncionario); };
    // The data set is bound before ShowModal because FormShow reads its fields at once. The dialog
    // lives on the stack and is gone once its modal result is returned.
    dono.fEditor = [](ClientDataSet* ds, QWidget* pai) {
        TFrmPront_Anexo dlg(pai);
        dlg.DsPront_Anexo->SetDataSet(ds);
        return ShowModal(&dlg);
    };
    dono.Colunas = fColunasProntuario();
    // The settings are moved into the list here, so dono must not be read afterwards.
    auto* lista = new TListaDoctos_Anexo(Pagina, std::move(dono));
    pTiposProntuario(lista->Grid);
    lista->CdsDoctos_Anexo->setObjectName(QStringLiteral("CdsPront_Anexo"));
    lista->Grid->setObjectName(QStringLiteral("DBGridPront_Anexo"));
    return lista;
}

} // namespace vemo

#include "moc_UPront_Anexo.cpp"

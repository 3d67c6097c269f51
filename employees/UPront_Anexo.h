#pragma once
// The digitised medical record of an employee (Pront_Anexo): the pages and
// documents scanned into it, their files in the employee's folder of the
// file store as <ID_ProntAnexo>.pdf or .jpg, at most 1 MB each.
//
// TFrmPront_Anexo edits one row of an opener's list (description, date,
// kind, validity, whether the client's own installation hides it); the
// opener's list (TListaDoctos_Anexo on DspPront_Anexo, fListaProntuario)
// adds rows, uploads and shows their files, and marks them deleted
// (Status 2: the row and its file stay).

#include "clients/UDoctos_Anexo.h"
#include "core/UCadastro.h"

#include <QStringList>

#include <functional>

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBRadioGroup;
class TListaDoctos_Anexo;

inline constexpr int kLimiteProntuarioMB = 1;

// The folder of an employee's digitised record:
// "Funcionarios\ID_Func" + id + "\Prontuario_Anexo".
QString fPastaProntuario(int iID_Funcionario);

class TFrmPront_Anexo : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmPront_Anexo(QWidget* parent = nullptr);

    DataSource* DsPront_Anexo; // DsLinha, bound by the opener
    DBEdit* DBEdID_ProntAnexo;
    DBEdit* DBEdID_Atendimento;
    DBEdit* DBEdDescricao;
    DBDataPicker* DtpDta_Docto;
    DBDataPicker* DtpDta_Vigencia;
    DBRadioGroup* DBRgpTipo_Documento;
    DBCheckBox* DBCkbApp_SESMT;

protected:
    void FormShow() override;
};

// The list of an employee's digitised record on a page: pAntes runs before
// every action (the record saved first); the client and the employee come
// from fCliente and fFuncionario when the list opens or adds a row.
TListaDoctos_Anexo* fListaProntuario(QWidget* Pagina, std::function<int()> fCliente,
                                     std::function<int()> fFuncionario, std::function<void()> pAntes);

} // namespace vemo
